<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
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
        <translation>New Project</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Track %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NEW PROJECT</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Track mixer worker already running</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>At least %0 tracks are required</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Output file path is empty</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Unsupported or missing input track: %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>No input track to load</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Fail to start loading input track: %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Invalid sender while loading input tracks</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Fail to load input track: %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Invalid input track object</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Missing track info for file: %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Sample rate mismatch for file: %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Invalid input tracks data</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Fail to create output track</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Fail to export mixed track</translation>
    </message>
</context>
<context>
    <name>CantoraApplication</name>
    <message>
        <source>System has been successfully updated !</source>
        <translation>System has been successfully updated !</translation>
    </message>
    <message>
        <source>The system encountered an error during the update. A log file update.log is available in the user area for more details.</source>
        <translation>The system encountered an error during the update. A log file update.log is available in the user area for more details.</translation>
    </message>
</context>
<context>
    <name>CantoraBottomBar</name>
    <message>
        <source>POSITION</source>
        <translation>POSITION</translation>
    </message>
    <message>
        <source>TOTAL LENGTH</source>
        <translation>TOTAL LENGTH</translation>
    </message>
</context>
<context>
    <name>CantoraTopBar</name>
    <message>
        <source>You can safely remove the USB device</source>
        <translation>You can safely remove the USB device.</translation>
    </message>
</context>
<context>
    <name>DialogControllerConfirmation</name>
    <message>
        <source>(Next)</source>
        <translation>(Next)</translation>
    </message>
    <message>
        <source>(Previous)</source>
        <translation>(Previous)</translation>
    </message>
</context>
<context>
    <name>DialogControllerMessage</name>
    <message>
        <source>(Next / Previous)</source>
        <translation>(Next / Previous)</translation>
    </message>
</context>
<context>
    <name>DialogWidgetMessage</name>
    <message>
        <source>(%0 s)</source>
        <translation>%0 s</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetMenu</name>
    <message>
        <source>Levels</source>
        <translation>Levels</translation>
    </message>
    <message>
        <source>New</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Track mixer</source>
        <translation>Track mixer</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Storage</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>Audio settings</source>
        <translation>Audio settings</translation>
    </message>
    <message>
        <source>Tempo &amp; Pitch</source>
        <translation>Tempo &amp; Pitch</translation>
    </message>
    <message>
        <source>IA Stem</source>
        <translation>IA Stem</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>about</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Shutdown</translation>
    </message>
    <message>
        <source>MENU</source>
        <translation>MENU</translation>
    </message>
</context>
</TS>
