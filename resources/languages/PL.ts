<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl" sourcelanguage="en">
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
        <translation>Nowy projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Ścieżka %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NOWY PROJEKT</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Nie można uruchomić trybu Remote // PC podczas separacji stemów, miksowania lub kopiowania.
Spróbuj ponownie po ich zakończeniu.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Mikser ścieżek już działa</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Wymagane są co najmniej %0 ścieżki</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Ścieżka pliku wyjściowego jest pusta</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Nieobsługiwana lub brakująca ścieżka wejściowa: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Brak ścieżki wejściowej do wczytania</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Nie można rozpocząć wczytywania ścieżki wejściowej: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Nieprawidłowy nadawca podczas wczytywania ścieżek wejściowych</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Nie udało się wczytać ścieżki wejściowej: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Nieprawidłowy obiekt ścieżki wejściowej</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Brak informacji o ścieżce dla pliku: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Niezgodna częstotliwość próbkowania pliku: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Nieprawidłowe dane ścieżek wejściowych</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Nie można utworzyć ścieżki wyjściowej</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Nie udało się wyeksportować zmiksowanej ścieżki</translation>
    </message>
</context>
</TS>
