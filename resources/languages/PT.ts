<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt" sourcelanguage="en">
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
        <translation>Novo projeto</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Faixa %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NOVO PROJETO</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>O modo Remote // PC não pode iniciar enquanto decorre uma separação de stems, uma mistura ou uma cópia.
Tente novamente quando terminar.</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>O misturador de faixas já está em execução</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>São necessárias pelo menos %0 faixas</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>O caminho do ficheiro de saída está vazio</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Faixa de entrada não suportada ou em falta: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Nenhuma faixa de entrada para carregar</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Não foi possível iniciar o carregamento da faixa de entrada: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Emissor inválido durante o carregamento das faixas de entrada</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Falha ao carregar a faixa de entrada: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Objeto de faixa de entrada inválido</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Informações da faixa em falta para o ficheiro: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Taxa de amostragem diferente no ficheiro: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Dados das faixas de entrada inválidos</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Não foi possível criar a faixa de saída</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Falha ao exportar a faixa misturada</translation>
    </message>
</context>
</TS>
