<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs" sourcelanguage="en">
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
        <translation>Nový projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Stopa %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NOVÝ PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Režim Remote // PC nelze spustit během oddělování stemů, mixování nebo kopírování.
Zkuste to znovu po jeho dokončení.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Směšovač stop již běží</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Jsou potřeba alespoň %0 stopy</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Cesta k výstupnímu souboru je prázdná</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Nepodporovaná nebo chybějící vstupní stopa: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Žádná vstupní stopa k načtení</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Nelze zahájit načítání vstupní stopy: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Neplatný odesílatel při načítání vstupních stop</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Načtení vstupní stopy se nezdařilo: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Neplatný objekt vstupní stopy</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Chybí informace o stopě pro soubor: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Odlišná vzorkovací frekvence souboru: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Neplatná data vstupních stop</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Nelze vytvořit výstupní stopu</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Export smíchané stopy se nezdařil</translation>
    </message>
</context>
</TS>
