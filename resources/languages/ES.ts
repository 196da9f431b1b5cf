<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="en">
<context>
    <name>AudioChannelMode</name>
    <message>
        <source>Mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>Stereo</source>
        <translation>Estéreo</translation>
    </message>
</context>
<context>
    <name>Project</name>
    <message>
        <source>New Project</source>
        <translation>Nuevo proyecto</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Pista %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NUEVO PROYECTO</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>El modo Remote // PC no puede iniciarse mientras hay en curso una separación de stems, una mezcla o una copia.
Vuelva a intentarlo cuando haya terminado.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>El mezclador de pistas ya está en marcha</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Se necesitan al menos %0 pistas</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>La ruta del archivo de salida está vacía</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Pista de entrada no compatible o inexistente: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>No hay ninguna pista de entrada que cargar</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>No se puede iniciar la carga de la pista de entrada: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Emisor no válido al cargar las pistas de entrada</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Error al cargar la pista de entrada: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Objeto de pista de entrada no válido</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Falta la información de pista del archivo: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Frecuencia de muestreo distinta en el archivo: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Datos de las pistas de entrada no válidos</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>No se puede crear la pista de salida</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Error al exportar la pista mezclada</translation>
    </message>
</context>
</TS>
