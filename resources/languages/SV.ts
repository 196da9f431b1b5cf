<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
<context>
    <name>AudioChannelMode</name>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Stereo</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>New Project</source>
        <translation>Nytt projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Spår %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NYTT PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC-läget kan inte starta medan en stem-separering, en mixning eller en kopiering pågår.
Försök igen när den är klar.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Spårmixern körs redan</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Minst %0 spår krävs</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Sökvägen till utdatafilen är tom</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Indataspår som inte stöds eller saknas: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Inget indataspår att läsa in</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Det går inte att börja läsa in indataspåret: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Ogiltig avsändare vid inläsning av indataspår</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Inläsningen av indataspåret misslyckades: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Ogiltigt indataspårobjekt</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Spårinformation saknas för filen: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Avvikande samplingsfrekvens för filen: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Ogiltiga data i indataspåren</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Det går inte att skapa utdataspåret</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Exporten av det mixade spåret misslyckades</translation>
    </message>
</context>
</TS>
