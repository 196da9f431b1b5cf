<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi" sourcelanguage="en">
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
        <translation>Uusi projekti</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Raita %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>UUSI PROJEKTI</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC -tilaa ei voi käynnistää, kun stemmien erottelu, miksaus tai kopiointi on käynnissä.
Yritä uudelleen, kun se on valmis.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Raitamikseri on jo käynnissä</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Vähintään %0 raitaa tarvitaan</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Tulostiedoston polku on tyhjä</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Tukematon tai puuttuva syöteraita: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Ei ladattavaa syöteraitaa</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Syöteraidan lataamista ei voi aloittaa: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Virheellinen lähettäjä syöteraitoja ladattaessa</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Syöteraidan lataus epäonnistui: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Virheellinen syöteraitaobjekti</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Tiedoston raitatiedot puuttuvat: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Tiedoston näytteenottotaajuus poikkeaa: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Virheelliset syöteraitojen tiedot</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Tulosraitaa ei voi luoda</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Miksatun raidan vienti epäonnistui</translation>
    </message>
</context>
</TS>
