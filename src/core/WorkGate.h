#pragma once

// One gate that long work (a copy, an erase, a load, an export) passes between its steps, so that a
// test or the simulated platform's scenario driver can hold it there and look at what happens
// meanwhile. Open unless someone closes it; the device itself never does. Thread-safe.
class WorkGate
{
public:
    static void close();
    // Lets every held worker go on; callable from any thread.
    static void open();
    static bool isClosed();
    // Returns at once while open; otherwise blocks until opened.
    static void pass();
    // How many workers are held now.
    static int waiting();

private:
    WorkGate() = delete;
};
