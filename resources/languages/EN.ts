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
    <name>ScreenWidgetTimeline</name>
    <message>
        <source>Track %1 name</source>
        <translation>Track %1 name</translation>
    </message>
    <message>
        <source>Remove this track ?</source>
        <translation>Remove this track ?</translation>
    </message>
    <message>
        <source>Select track %0</source>
        <translation>Select track %0</translation>
    </message>
</context>
<context>
    <name>ScreenControllerTimeline</name>
    <message>
        <source>Project title</source>
        <translation>Project title</translation>
    </message>
    <message>
        <source>The phantom power was enabled before the system was shut down.
Do you want to turn it on again?
Warning: Enabling phantom power may damage equipment that is not compatible</source>
        <translation>The phantom power was enabled before the system was shut down.
Do you want to turn it on again?
Warning: Enabling phantom power may damage equipment that is not compatible.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetStartup</name>
    <message>
        <source>Welcome to </source>
        <translation>Welcome to </translation>
    </message>
    <message>
        <source>Release software : %1</source>
        <translation>Release software : %1</translation>
    </message>
    <message>
        <source>Release hardware : %1</source>
        <translation>Release hardware : %1</translation>
    </message>
    <message>
        <source>INDOOR ONLY. Do NOT cover exhausts</source>
        <translation>INDOOR ONLY. Do NOT cover exhausts</translation>
    </message>
    <message>
        <source>PRESS OK TO START</source>
        <translation>PRESS OK TO START</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetShutdown</name>
    <message>
        <source>SHUT DOWN </source>
        <translation>SHUT DOWN </translation>
    </message>
    <message>
        <source>ALL UNSAVED FILES WILL BE LOST</source>
        <translation>ALL UNSAVED FILES WILL BE LOST</translation>
    </message>
    <message>
        <source>SHUTDOWN</source>
        <translation>SHUT DOWN </translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>CANCEL</translation>
    </message>
</context>
<context>
    <name>TrackMixerWidget</name>
    <message>
        <source>%0 %</source>
        <translation>%0%</translation>
    </message>
</context>
<context>
    <name>SingleMixerWidget</name>
    <message>
        <source>%0 %</source>
        <translation>%0%</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetAudioSettings</name>
    <message>
        <source>%0 %</source>
        <translation>%0%</translation>
    </message>
</context>
<context>
    <name>ScreenControllerProjectAudioFileSelection</name>
    <message>
        <source>Cannot use a track stored on external storage. Please import it to local storage from the Storage menu</source>
        <translation>Cannot use a track stored on external storage. Please import it to local storage from the Storage menu</translation>
    </message>
</context>
<context>
    <name>ScreenControllerStorage</name>
    <message>
        <source>Copying files...</source>
        <translation>Copying files...</translation>
    </message>
    <message>
        <source>Erasing files...</source>
        <translation>Erasing files...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>WARNING ! Destination already contains files with the same name. Overwrite them ?</source>
        <translation>WARNING ! Destination already contains files with the same name. Overwrite them ?</translation>
    </message>
    <message>
        <source>Delete selected files ? Warning, deletion is permanent.</source>
        <translation>Delete selected files ? Warning, deletion is permanent.</translation>
    </message>
    <message>
        <source>Some files could not be copied.</source>
        <translation>Some files could not be copied.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetStorage</name>
    <message>
        <source>STORAGE</source>
        <translation>STORAGE</translation>
    </message>
</context>
<context>
    <name>StemManager</name>
    <message>
        <source>STEMS</source>
        <translation>STEMS</translation>
    </message>
    <message>
        <source>Oepration cancelled by user</source>
        <translation>Operation cancelled by user.</translation>
    </message>
    <message>
        <source>Fail to prepare shared data</source>
        <translation>Fail to prepare shared data</translation>
    </message>
    <message>
        <source>Fail to copy file</source>
        <translation>Fail to copy file</translation>
    </message>
    <message>
        <source>Fail to detect source sample rate</source>
        <translation>Fail to detect source sample rate</translation>
    </message>
    <message>
        <source>Fail to start the container tool</source>
        <translation>Fail to start the container tool</translation>
    </message>
    <message>
        <source>Separation failed (exit code %0)</source>
        <translation>Separation failed (exit code %0)</translation>
    </message>
    <message>
        <source>No stem could be saved</source>
        <translation>No stem could be saved</translation>
    </message>
    <message>
        <source>Some stems could not be saved: %0</source>
        <translation>Some stems could not be saved: %0</translation>
    </message>
    <message>
        <source>Stemming of file %0 completed with success !
 stems has been saved in %1</source>
        <translation>Stemming of file %0 completed with success !
 stems has been saved in %1</translation>
    </message>
    <message>
        <source>An error occur during stemming of file %0
%1</source>
        <translation>An error occur during stemming of file %0
%1</translation>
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
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetSettings</name>
    <message>
        <source>Luminosité :</source>
        <translation>Brightness :</translation>
    </message>
    <message>
        <source>Navigation projet :</source>
        <translation>Project navigation :</translation>
    </message>
    <message>
        <source>Auto Loop :</source>
        <translation>Auto loop :</translation>
    </message>
    <message>
        <source>%0 %</source>
        <translation>%0%</translation>
    </message>
</context>
<context>
    <name>ScreenControllerSettings</name>
    <message>
        <source>Would you like to update the system with the file %0 ?WARNING : changes not saved will be lost.</source>
        <translation>Would you like to update the system with the file %0 ?
WARNING : changes not saved will be lost.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetProjectNav</name>
    <message>
        <source>SÉLECTION PROJET</source>
        <translation>PROJECT SELECTION</translation>
    </message>
</context>
<context>
    <name>ScreenControllerStem</name>
    <message>
        <source>Would you like to start audio stem separation on the file %0 ?Please note that this process may take a long time. The quality and duration of the processing depend heavily of the size and quality of the source file.</source>
        <translation>Would you like to start audio stem separation on the file %0 ?
Please note that this process may take a long time. The quality and duration of the processing depend heavily on the size and quality of the source file.</translation>
    </message>
</context>
<context>
    <name>ScreenControllerTrackMixer</name>
    <message>
        <source>You can select maximum %0 tracks to mix.</source>
        <translation>You can select at most %0 tracks to mix.</translation>
    </message>
    <message>
        <source>remove file %0 from the mix ?</source>
        <translation>Remove file %0 from the mix ?</translation>
    </message>
    <message>
        <source>You must to select at least maximum 2 tracks to mix them.</source>
        <translation>Select at least 2 tracks to mix them.</translation>
    </message>
</context>
</TS>
