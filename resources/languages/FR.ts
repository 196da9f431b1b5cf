<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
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
        <translation>Nouveau Projet</translation>
    </message>
    <message>
        <source>Track %0</source>
        <translation>Piste %0</translation>
    </message>
</context>
<context>
    <name>ProjectManager</name>
    <message>
        <source>NEW PROJECT</source>
        <translation>NOUVEAU PROJET</translation>
    </message>
</context>
<context>
    <name>TrackMixerWorker</name>
    <message>
        <source>Track mixer worker already running</source>
        <translation>Le mixage de pistes est déjà en cours</translation>
    </message>
    <message>
        <source>At least %0 tracks are required</source>
        <translation>Au moins %0 pistes sont nécessaires</translation>
    </message>
    <message>
        <source>Output file path is empty</source>
        <translation>Le chemin du fichier de sortie est vide</translation>
    </message>
    <message>
        <source>Unsupported or missing input track: %0</source>
        <translation>Piste d'entrée non prise en charge ou introuvable : %0</translation>
    </message>
    <message>
        <source>No input track to load</source>
        <translation>Aucune piste d'entrée à charger</translation>
    </message>
    <message>
        <source>Fail to start loading input track: %0</source>
        <translation>Impossible de démarrer le chargement de la piste d'entrée : %0</translation>
    </message>
    <message>
        <source>Invalid sender while loading input tracks</source>
        <translation>Émetteur invalide pendant le chargement des pistes d'entrée</translation>
    </message>
    <message>
        <source>Fail to load input track: %0</source>
        <translation>Échec du chargement de la piste d'entrée : %0</translation>
    </message>
    <message>
        <source>Invalid input track object</source>
        <translation>Objet de piste d'entrée invalide</translation>
    </message>
    <message>
        <source>Missing track info for file: %0</source>
        <translation>Informations de piste manquantes pour le fichier : %0</translation>
    </message>
    <message>
        <source>Sample rate mismatch for file: %0</source>
        <translation>Fréquence d'échantillonnage différente pour le fichier : %0</translation>
    </message>
    <message>
        <source>Invalid input tracks data</source>
        <translation>Données des pistes d'entrée invalides</translation>
    </message>
    <message>
        <source>Fail to create output track</source>
        <translation>Impossible de créer la piste de sortie</translation>
    </message>
    <message>
        <source>Fail to export mixed track</source>
        <translation>Échec de l'export de la piste mixée</translation>
    </message>
</context>
<context>
    <name>CantoraApplication</name>
    <message>
        <source>System has been successfully updated !</source>
        <translation>Le système a été mis à jour avec succès !</translation>
    </message>
    <message>
        <source>The system encountered an error during the update. A log file update.log is available in the user area for more details.</source>
        <translation>Le système a rencontré une erreur pendant la mise à jour. Un fichier update.log est disponible dans l'espace utilisateur pour plus de détails.</translation>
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
        <translation>TEMPS TOTAL</translation>
    </message>
</context>
<context>
    <name>CantoraTopBar</name>
    <message>
        <source>You can safely remove the USB device</source>
        <translation>Vous pouvez retirer le périphérique USB en toute sécurité.</translation>
    </message>
</context>
<context>
    <name>AbstractCantoraScreenController</name>
    <message>
        <source>Tracks have been recorded, do you want to export them ?</source>
        <translation>Des pistes ont été enregistrées, voulez-vous les exporter ?</translation>
    </message>
    <message>
        <source>Exporting track...</source>
        <translation>Export des pistes...</translation>
    </message>
    <message>
        <source>Do you want to replace the project tracks by your records ?</source>
        <translation>Voulez-vous remplacer les pistes du projet par vos enregistrements ?</translation>
    </message>
    <message>
        <source>Do you want to save the project ?</source>
        <translation>Voulez-vous sauvegarder le projet ?</translation>
    </message>
    <message>
        <source>A project with the same name already exists.
Do you want to overwrite it?</source>
        <translation>Un projet du même nom existe déjà.
Voulez-vous le remplacer ?</translation>
    </message>
    <message>
        <source>Project saved !</source>
        <translation>Projet sauvegardé !</translation>
    </message>
    <message>
        <source>Fail to saved project</source>
        <translation>Échec de la sauvegarde du projet</translation>
    </message>
    <message>
        <source>Fail to export track(s) %0</source>
        <translation>Échec de l&apos;export de la ou des pistes %0</translation>
    </message>
</context>
<context>
    <name>DialogControllerConfirmation</name>
    <message>
        <source>(Next)</source>
        <translation>(Suivant)</translation>
    </message>
    <message>
        <source>(Previous)</source>
        <translation>(Précédent)</translation>
    </message>
</context>
<context>
    <name>DialogControllerMessage</name>
    <message>
        <source>(Next / Previous)</source>
        <translation>(Suivant / Précédent)</translation>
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
        <translation>Nom de la piste %1</translation>
    </message>
    <message>
        <source>Remove this track ?</source>
        <translation>Supprimer cette piste ?</translation>
    </message>
    <message>
        <source>Select track %0</source>
        <translation>Choisir la piste %0</translation>
    </message>
</context>
<context>
    <name>ScreenControllerTimeline</name>
    <message>
        <source>Project title</source>
        <translation>Titre du projet</translation>
    </message>
    <message>
        <source>The phantom power was enabled before the system was shut down.
Do you want to turn it on again?
Warning: Enabling phantom power may damage equipment that is not compatible</source>
        <translation>L'alimentation fantôme était activée avant l'arrêt du système.
Voulez-vous la réactiver ?
Attention : l'alimentation fantôme peut endommager un équipement non compatible.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetStartup</name>
    <message>
        <source>Welcome to </source>
        <translation>Bienvenue sur </translation>
    </message>
    <message>
        <source>Release software : %1</source>
        <translation>Version logicielle : %1</translation>
    </message>
    <message>
        <source>Release hardware : %1</source>
        <translation>Version matérielle : %1</translation>
    </message>
    <message>
        <source>INDOOR ONLY. Do NOT cover exhausts</source>
        <translation>USAGE INTÉRIEUR UNIQUEMENT. Ne PAS couvrir les aérations</translation>
    </message>
    <message>
        <source>PRESS OK TO START</source>
        <translation>APPUYEZ SUR OK POUR COMMENCER</translation>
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
        <translation>ÉTEINDRE </translation>
    </message>
    <message>
        <source>ALL UNSAVED FILES WILL BE LOST</source>
        <translation>TOUS LES FICHIERS NON ENREGISTRÉS SERONT PERDUS</translation>
    </message>
    <message>
        <source>SHUTDOWN</source>
        <translation>ÉTEINDRE</translation>
    </message>
    <message>
        <source>CANCEL</source>
        <translation>ANNULER</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetTempoAndPitch</name>
    <message>
        <source>tone</source>
        <translation>ton</translation>
    </message>
</context>
<context>
    <name>ScreenControllerProjectAudioFileSelection</name>
    <message>
        <source>Cannot use a track stored on external storage. Please import it to local storage from the Storage menu</source>
        <translation>Impossible d&apos;utiliser une piste stockée sur un support externe. Importez-la d&apos;abord dans le stockage local depuis le menu Stockage.</translation>
    </message>
</context>
<context>
    <name>ScreenControllerStorage</name>
    <message>
        <source>Copying files...</source>
        <translation>Copie des fichiers...</translation>
    </message>
    <message>
        <source>Erasing files...</source>
        <translation>Suppression des fichiers...</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>WARNING ! Destination already contains files with the same name. Overwrite them ?</source>
        <translation>ATTENTION ! La destination contient déjà des fichiers du même nom. Les remplacer ?</translation>
    </message>
    <message>
        <source>Delete selected files ? Warning, deletion is permanent.</source>
        <translation>Supprimer les fichiers sélectionnés ? Attention, la suppression est définitive.</translation>
    </message>
    <message>
        <source>Some files could not be copied.</source>
        <translation>Certains fichiers n&apos;ont pas pu être copiés.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetStorage</name>
    <message>
        <source>STORAGE</source>
        <translation>STOCKAGE</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetMenu</name>
    <message>
        <source>Levels</source>
        <translation>Niveaux</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Nouveau</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
    <message>
        <source>Track mixer</source>
        <translation>Mixage de pistes</translation>
    </message>
    <message>
        <source>Storage</source>
        <translation>Stockage</translation>
    </message>
    <message>
        <source>Remote</source>
        <translation>Remote</translation>
    </message>
    <message>
        <source>Audio settings</source>
        <translation>Réglages audio</translation>
    </message>
    <message>
        <source>Tempo &amp; Pitch</source>
        <translation>Tempo &amp; Hauteur</translation>
    </message>
    <message>
        <source>IA Stem</source>
        <translation>IA Stem</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Paramètres</translation>
    </message>
    <message>
        <source>about</source>
        <translation>À propos</translation>
    </message>
    <message>
        <source>Shutdown</source>
        <translation>Éteindre</translation>
    </message>
    <message>
        <source>MENU</source>
        <translation>MENU</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetStem</name>
    <message>
        <source>Select a file to separate in stems</source>
        <translation>Choisissez un fichier à séparer en stems</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>STEM</source>
        <translation>STEM</translation>
    </message>
</context>
<context>
    <name>ScreenControllerStem</name>
    <message>
        <source>Stemming tracks in progression on file %0</source>
        <translation>Séparation des pistes en cours sur le fichier %0</translation>
    </message>
    <message>
        <source>This file does not exist</source>
        <translation>Ce fichier n'existe pas</translation>
    </message>
    <message>
        <source>Would you like to start audio stem separation on the file %0 ?Please note that this process may take a long time. The quality and duration of the processing depend heavily of the size and quality of the source file.</source>
        <translation>Voulez-vous lancer la séparation en stems du fichier %0 ?
Ce traitement peut être long : sa qualité et sa durée dépendent beaucoup de la taille et de la qualité du fichier source.</translation>
    </message>
    <message>
        <source>Fail to start separating process</source>
        <translation>Impossible de lancer la séparation</translation>
    </message>
    <message>
        <source>Cancel the current separation ?</source>
        <translation>Annuler la séparation en cours ?</translation>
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
        <translation>Opération annulée par l'utilisateur.</translation>
    </message>
    <message>
        <source>Fail to prepare shared data</source>
        <translation>Impossible de préparer les données partagées</translation>
    </message>
    <message>
        <source>Fail to copy file</source>
        <translation>Impossible de copier le fichier</translation>
    </message>
    <message>
        <source>Fail to detect source sample rate</source>
        <translation>Impossible de détecter la fréquence d'échantillonnage de la source</translation>
    </message>
    <message>
        <source>Fail to start the container tool</source>
        <translation>Impossible de démarrer l'outil de conteneurs</translation>
    </message>
    <message>
        <source>Separation failed (exit code %0)</source>
        <translation>La séparation a échoué (code de sortie %0)</translation>
    </message>
    <message>
        <source>No stem could be saved</source>
        <translation>Aucun stem n'a pu être enregistré</translation>
    </message>
    <message>
        <source>Some stems could not be saved: %0</source>
        <translation>Certains stems n&apos;ont pas pu être enregistrés : %0</translation>
    </message>
    <message>
        <source>Stemming of file %0 completed with success !
 stems has been saved in %1</source>
        <translation>La séparation du fichier %0 s'est terminée avec succès !
Les stems ont été enregistrés dans %1</translation>
    </message>
    <message>
        <source>An error occur during stemming of file %0
%1</source>
        <translation>Une erreur est survenue pendant la séparation du fichier %0
%1</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetTrackMixer</name>
    <message>
        <source>Mix files</source>
        <translation>Fichiers à mixer</translation>
    </message>
    <message>
        <source>TRACK MIXER</source>
        <translation>MIXAGE DE PISTES</translation>
    </message>
</context>
<context>
    <name>ScreenControllerTrackMixer</name>
    <message>
        <source>A track mix is currently running.</source>
        <translation>Un mixage de pistes est en cours.</translation>
    </message>
    <message>
        <source>The mix already contains the track %0</source>
        <translation>Le mixage contient déjà la piste %0</translation>
    </message>
    <message>
        <source>You can select maximum %0 tracks to mix.</source>
        <translation>Vous pouvez choisir au plus %0 pistes à mixer.</translation>
    </message>
    <message>
        <source>remove file %0 from the mix ?</source>
        <translation>Retirer le fichier %0 du mixage ?</translation>
    </message>
    <message>
        <source>You must to select at least maximum 2 tracks to mix them.</source>
        <translation>Choisissez au moins 2 pistes à mixer.</translation>
    </message>
    <message>
        <source>Fail to build output file path.</source>
        <translation>Impossible de construire le chemin du fichier de sortie.</translation>
    </message>
    <message>
        <source>Mixing tracks...</source>
        <translation>Mixage des pistes...</translation>
    </message>
    <message>
        <source>Track mixed successfully:
%0</source>
        <translation>Pistes mixées avec succès :
%0</translation>
    </message>
    <message>
        <source>Fail to mix tracks:
%0</source>
        <translation>Échec du mixage des pistes :
%0</translation>
    </message>
</context>
<context>
    <name>ScreenControllerMenu</name>
    <message>
        <source>Enable Remote // PC mode?
When this mode is enabled, you can access the device storage from your computer (USB-B), but the device functionalities are disabled.
Continue?</source>
        <translation>Activer le mode Remote // PC ?
Dans ce mode, le stockage de l&apos;appareil est accessible depuis votre ordinateur (USB-B), mais les fonctions de l&apos;appareil sont désactivées.
Continuer ?</translation>
    </message>
    <message>
        <source>Remote // PC mode is enabled.
While this mode is active, the pedal functionalities are disabled.
Press cancel to stop Remote mode.</source>
        <translation>Le mode Remote // PC est activé.
Tant que ce mode est actif, les fonctions de la pédale sont désactivées.
Appuyez sur annuler pour arrêter le mode Remote.</translation>
    </message>
    <message>
        <source>Stopping Remote // PC mode...</source>
        <translation>Arrêt du mode Remote // PC...</translation>
    </message>
    <message>
        <source>PC cable not detected. Plug the USB cable then try again.</source>
        <translation>Câble PC non détecté. Branchez le câble USB puis réessayez.</translation>
    </message>
    <message>
        <source>Storage is currently in use. Please try again in a moment.</source>
        <translation>Le stockage est en cours d&apos;utilisation. Réessayez dans un instant.</translation>
    </message>
    <message>
        <source>Remote // PC mode error (code %0).</source>
        <translation>Erreur du mode Remote // PC (code %0).</translation>
    </message>
    <message>
        <source>Remote // PC mode cannot start while a stem separation, a mix or a copy is running.
Try again once it has finished.</source>
        <translation>Le mode Remote // PC ne peut pas démarrer pendant une séparation en stems, un mixage ou une copie.
Réessayez une fois l&apos;opération terminée.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetOpenProject</name>
    <message>
        <source>OPEN PROJECT</source>
        <translation>OUVRIR UN PROJET</translation>
    </message>
    <message>
        <source>PROJECTS MANAGEMENT</source>
        <translation>GESTION DES PROJETS</translation>
    </message>
</context>
<context>
    <name>ScreenControllerOpenProject</name>
    <message>
        <source>Delete project "%1" ?</source>
        <translation>Supprimer le projet "%1" ?</translation>
    </message>
</context>
<context>
    <name>ScreenControllerSettings</name>
    <message>
        <source>UPDATE FILE</source>
        <translation>FICHIER DE MISE À JOUR</translation>
    </message>
    <message>
        <source>Would you like to update the system with the file %0 ?WARNING : changes not saved will be lost.</source>
        <translation>Voulez-vous mettre à jour le système avec le fichier %0 ?
ATTENTION : les modifications non enregistrées seront perdues.</translation>
    </message>
</context>
<context>
    <name>ScreenWidgetSettings</name>
    <message>
        <source>SETTINGS</source>
        <translation>PARAMÈTRES</translation>
    </message>
</context>
</TS>
