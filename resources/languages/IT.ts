<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it" sourcelanguage="en">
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
        <translation>Nuovo progetto</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Traccia %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NUOVO PROGETTO</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>La modalità Remote // PC non può avviarsi durante una separazione degli stem, un mix o una copia.
Riprova al termine dell&apos;operazione.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Il mixer delle tracce è già in esecuzione</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Sono necessarie almeno %0 tracce</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Il percorso del file di uscita è vuoto</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Traccia di ingresso non supportata o mancante: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Nessuna traccia di ingresso da caricare</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Impossibile avviare il caricamento della traccia di ingresso: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Mittente non valido durante il caricamento delle tracce di ingresso</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Caricamento della traccia di ingresso non riuscito: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Oggetto traccia di ingresso non valido</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Informazioni della traccia mancanti per il file: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Frequenza di campionamento diversa per il file: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Dati delle tracce di ingresso non validi</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Impossibile creare la traccia di uscita</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Esportazione della traccia mixata non riuscita</translation>
    </message>
</context>
</TS>
