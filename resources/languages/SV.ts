<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv" sourcelanguage="en">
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
        <translation>Nytt projekt</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Spår %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NYTT PROJEKT</translation>
    </message>
</context>
</TS>
