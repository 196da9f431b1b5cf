<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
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
        <translation>Neues Projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Spur %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NEUES PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Der Modus Remote // PC kann nicht starten, solange eine Stem-Trennung, ein Mix oder ein Kopiervorgang läuft.
Versuchen Sie es erneut, sobald er abgeschlossen ist.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Der Spurmixer läuft bereits</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Es werden mindestens %0 Spuren benötigt</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Der Pfad der Ausgabedatei ist leer</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Nicht unterstützte oder fehlende Eingangsspur: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Keine Eingangsspur zum Laden</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Laden der Eingangsspur kann nicht gestartet werden: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Ungültiger Absender beim Laden der Eingangsspuren</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Laden der Eingangsspur fehlgeschlagen: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Ungültiges Eingangsspur-Objekt</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Fehlende Spurinformationen für Datei: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Abweichende Abtastrate für Datei: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Ungültige Daten der Eingangsspuren</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Ausgabespur kann nicht erstellt werden</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Export der gemischten Spur fehlgeschlagen</translation>
    </message>
</context>
</TS>
