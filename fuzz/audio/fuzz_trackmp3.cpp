// Fuzzes the MP3 load path: bytes in, a TrackMp3 decoded by libmpg123 on its loader thread.

#include "FuzzTrackLoad.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzTrackLoad::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzTrackLoad::loadBytes(data, size, ".mp3");
}
