<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb" sourcelanguage="en">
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
        <translation>Nytt prosjekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Spor %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NYTT PROSJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC-modus kan ikke starte mens en stem-separasjon, en miks eller en kopiering pågår.
Prøv igjen når den er ferdig.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Spormikseren kjører allerede</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Minst %0 spor kreves</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Banen til utdatafilen er tom</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Inndataspor støttes ikke eller mangler: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Ingen inndataspor å laste inn</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Kan ikke starte innlasting av inndataspor: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Ugyldig avsender under innlasting av inndataspor</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Innlasting av inndataspor mislyktes: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Ugyldig inndatasporobjekt</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Sporinformasjon mangler for filen: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Avvikende samplingsfrekvens for filen: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Ugyldige data i inndataspor</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Kan ikke opprette utdataspor</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Eksport av det miksede sporet mislyktes</translation>
    </message>
</context>
</TS>
