<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="et" sourcelanguage="en">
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
        <translation>Uus projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Rada %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>UUS PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC režiimi ei saa käivitada, kuni käib stemmide eraldamine, miksimine või kopeerimine.
Proovige uuesti, kui see on lõppenud.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Radade mikser juba töötab</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Vaja on vähemalt %0 rada</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Väljundfaili tee on tühi</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Toetamata või puuduv sisendrada: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Laadimiseks pole ühtegi sisendrada</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Sisendraja laadimist ei saa alustada: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Vigane saatja sisendradade laadimisel</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Sisendraja laadimine ebaõnnestus: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Vigane sisendraja objekt</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Failil puudub raja teave: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Faili diskreetimissagedus erineb: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Vigased sisendradade andmed</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Väljundrada ei saa luua</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Miksitud raja eksport ebaõnnestus</translation>
    </message>
</context>
</TS>
