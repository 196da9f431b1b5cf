<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="da" sourcelanguage="en">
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
        <translation>Nyt projekt</translation>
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
        <translation>NYT PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC-tilstand kan ikke starte, mens en stem-separation, et mix eller en kopiering er i gang.
Prøv igen, når den er færdig.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Spormikseren kører allerede</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Der kræves mindst %0 spor</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Stien til outputfilen er tom</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Inputspor understøttes ikke eller mangler: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Intet inputspor at indlæse</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Kan ikke starte indlæsning af inputspor: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Ugyldig afsender under indlæsning af inputspor</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Indlæsning af inputspor mislykkedes: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Ugyldigt inputsporobjekt</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Sporinformation mangler for filen: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Afvigende samplerate for filen: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Ugyldige data i inputspor</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Kan ikke oprette outputspor</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Eksport af det mixede spor mislykkedes</translation>
    </message>
</context>
</TS>
