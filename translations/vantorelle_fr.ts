<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
<context>
    <name>AppGrid</name>
    <message>
        <source>Selected applications</source>
        <translation>Applications sélectionnées</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Disponibles</translation>
    </message>
    <message>
        <source>Available applications</source>
        <translation>Applications disponibles</translation>
    </message>
    <message>
        <source>No Applications Found</source>
        <translation>Aucune application trouvée</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message>
        <source>No applications match &apos;%1&apos;</source>
        <translation>Aucune application ne correspond à «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>All matching applications are already in this set</source>
        <translation>Toutes les applications correspondantes sont déjà dans ce groupe</translation>
    </message>
    <message numerus="yes">
        <source>%n Selected</source>
        <translation>
            <numerusform>%n sélectionnée</numerusform>
            <numerusform>%n sélectionnées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppLaunchConfigView</name>
    <message>
        <source>Launch %1 with...</source>
        <translation>Lancer %1 avec…</translation>
    </message>
    <message>
        <source>Configuration Not Available</source>
        <translation>Configuration indisponible</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t support opening files or links.</source>
        <translation>%1 ne peut pas ouvrir de fichiers ni de liens.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Fichiers</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Liens</translation>
    </message>
    <message>
        <source>Open Type</source>
        <translation>Type d’ouverture</translation>
    </message>
    <message>
        <source>Add File...</source>
        <translation>Ajouter un fichier…</translation>
    </message>
    <message>
        <source>File...</source>
        <translation>Fichier…</translation>
    </message>
    <message>
        <source>Folder...</source>
        <translation>Dossier…</translation>
    </message>
    <message>
        <source>Enter a link</source>
        <translation>Saisissez un lien</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Lien</translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation>Ajouter le lien</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Tester</translation>
    </message>
    <message>
        <source>Test this configuration before saving</source>
        <translation>Tester cette configuration avant de l’enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Will open in %1</source>
        <translation>S’ouvrira dans %1</translation>
    </message>
    <message>
        <source>Press Return to add link</source>
        <translation>Appuyez sur Entrée pour ajouter le lien</translation>
    </message>
    <message>
        <source>Enter a valid web link</source>
        <translation>Saisissez un lien web valide</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>Retirer %1</translation>
    </message>
    <message>
        <source>Remove empty entry</source>
        <translation>Retirer l’entrée vide</translation>
    </message>
</context>
<context>
    <name>AppPickerDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Add to Set</source>
        <translation>Ajouter au groupe</translation>
    </message>
    <message>
        <source>Add Applications to &quot;%1&quot;</source>
        <translation>Ajouter des applications à «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Sélection</translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation>Rechercher par nom d’app ou identifiant</translation>
    </message>
</context>
<context>
    <name>AppSetDetailView</name>
    <message>
        <source>Launch Apps</source>
        <translation>Lancer les apps</translation>
    </message>
    <message>
        <source>Launch all applications in this set</source>
        <translation>Lancer toutes les applications de ce groupe</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Quitter les apps</translation>
    </message>
    <message>
        <source>Ask the running applications of this set to quit</source>
        <translation>Demander aux applications ouvertes de ce groupe de quitter</translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation>Ajouter des applications</translation>
    </message>
    <message>
        <source>Order in which the applications launch</source>
        <translation>Ordre dans lequel les applications se lancent</translation>
    </message>
    <message>
        <source>Alphabetical</source>
        <translation>Alphabétique</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuel</translation>
    </message>
    <message>
        <source>Launch Order...</source>
        <translation>Ordre de lancement…</translation>
    </message>
    <message>
        <source>No Apps Added</source>
        <translation>Aucune app ajoutée</translation>
    </message>
    <message>
        <source>Add apps to this set to get started.</source>
        <translation>Ajoutez des apps à ce groupe pour commencer.</translation>
    </message>
    <message>
        <source>Applications in %1</source>
        <translation>Applications de %1</translation>
    </message>
    <message>
        <source>Last launched: %1</source>
        <translation>Dernier lancement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Configure Launch...</source>
        <translation>Configurer le lancement…</translation>
    </message>
    <message>
        <source>Launch order: %1</source>
        <translation>Ordre de lancement&#xa0;: %1</translation>
    </message>
    <message>
        <source>Launching %1</source>
        <translation>Lancement de %1</translation>
    </message>
    <message>
        <source>Quitting Apps...</source>
        <translation>Fermeture des apps…</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Ouvrir le dossier parent</translation>
    </message>
    <message>
        <source>Remove from Set</source>
        <translation>Retirer du groupe</translation>
    </message>
    <message>
        <source>No application is installed that opens folders.</source>
        <translation>Aucune application installée n’ouvre les dossiers.</translation>
    </message>
    <message>
        <source>Place...</source>
        <translation>Placer…</translation>
    </message>
</context>
<context>
    <name>AppStorageError</name>
    <message>
        <source>Failed to encode app sets: %1</source>
        <translation>Impossible d’encoder les groupes d’apps&#xa0;: %1</translation>
    </message>
    <message>
        <source>Failed to decode app sets: %1</source>
        <translation>Impossible de lire les groupes d’apps&#xa0;: %1</translation>
    </message>
    <message>
        <source>Failed to persist data: %1</source>
        <translation>Impossible d’enregistrer les données&#xa0;: %1</translation>
    </message>
    <message>
        <source>No saved app sets found.</source>
        <translation>Aucun groupe d’apps enregistré.</translation>
    </message>
</context>
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is a folder</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>il dépasse %1&#xa0;Mio</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Occupé</translation>
    </message>
</context>
<context>
    <name>CaptureNote</name>
    <message>
        <source>&amp;All workspaces</source>
        <translation>&amp;Tous les espaces de travail</translation>
    </message>
    <message>
        <source>Take the windows of every workspace, not only this one</source>
        <translation>Prendre les fenêtres de tous les espaces de travail, pas seulement de celui-ci</translation>
    </message>
    <message>
        <source>Reading the open windows…</source>
        <translation>Lecture des fenêtres ouvertes…</translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop, and no installed application is running.</source>
        <translation>Les positions ne peuvent pas être lues sur ce bureau, et aucune application installée n’est lancée.</translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop: the applications running now are ticked, without places.</source>
        <translation>Les positions ne peuvent pas être lues sur ce bureau&#xa0;: les applications lancées sont cochées, sans position.</translation>
    </message>
    <message>
        <source>No window of an installed application is open.</source>
        <translation>Aucune fenêtre d’une application installée n’est ouverte.</translation>
    </message>
    <message>
        <source>No window of an installed application is open on this workspace.</source>
        <translation>Aucune fenêtre d’une application installée n’est ouverte sur cet espace de travail.</translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on any workspace.</source>
        <translation>Cochées&#xa0;: les applications dont une fenêtre est ouverte sur un espace de travail quelconque.</translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on this workspace.</source>
        <translation>Cochées&#xa0;: les applications dont une fenêtre est ouverte sur cet espace de travail.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>«&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Sans titre</translation>
    </message>
    <message>
        <source>Skipped, as no installed application claims them: %1</source>
        <translation>Ignorées, car aucune application installée ne les revendique&#xa0;: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Placed as they are now:</source>
        <translation>Placées comme elles le sont maintenant&#xa0;:</translation>
    </message>
</context>
<context>
    <name>ConfigurationSummary</name>
    <message numerus="yes">
        <source>%n link(s)</source>
        <translation>
            <numerusform>%n lien</numerusform>
            <numerusform>%n liens</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n fichier</numerusform>
            <numerusform>%n fichiers</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeleteConfirmationDialog</name>
    <message>
        <source>Keep Set</source>
        <translation>Garder le groupe</translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>Delete App Set</source>
        <translation>Supprimer le groupe d’apps</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;?</source>
        <translation>Voulez-vous vraiment supprimer «&#xa0;%1&#xa0;»&#x202f;?</translation>
    </message>
    <message>
        <source>This app set contains %1. Edit &gt; Undo brings it back.</source>
        <translation>Ce groupe d’apps contient %1. Édition &gt; Annuler le rétablit.</translation>
    </message>
</context>
<context>
    <name>DesktopInstance</name>
    <message>
        <source>cannot export %1 on the session bus</source>
        <translation>impossible d’exporter %1 sur le bus de session</translation>
    </message>
    <message>
        <source>the running Vantorelle has ended</source>
        <translation>le Vantorelle ouvert s’est arrêté</translation>
    </message>
    <message>
        <source>the running Vantorelle did not answer: %1</source>
        <translation>le Vantorelle ouvert n’a pas répondu&#xa0;: %1</translation>
    </message>
    <message>
        <source>%1: no running Vantorelle can be reached</source>
        <translation>%1&#xa0;: aucun Vantorelle ouvert n’est joignable</translation>
    </message>
</context>
<context>
    <name>DetailColumn</name>
    <message>
        <source>No App Sets</source>
        <translation>Aucun groupe d’apps</translation>
    </message>
    <message>
        <source>Create an app set to get started.</source>
        <translation>Créez un groupe d’apps pour commencer.</translation>
    </message>
    <message>
        <source>App sets to choose from</source>
        <translation>Groupes d’apps au choix</translation>
    </message>
    <message>
        <source>No Selection</source>
        <translation>Aucune sélection</translation>
    </message>
    <message>
        <source>Select an app set to view its details.</source>
        <translation>Choisissez un groupe d’apps pour en voir le détail.</translation>
    </message>
</context>
<context>
    <name>InstanceSocket</name>
    <message>
        <source>the running Vantorelle did not take the request (%1)</source>
        <translation>le Vantorelle ouvert n’a pas accepté la demande (%1)</translation>
    </message>
    <message>
        <source>cannot listen at %1: %2</source>
        <translation>impossible d’écouter sur %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>another user listens at %1; nothing was sent to it</source>
        <translation>un autre utilisateur écoute sur %1&#x202f;; rien ne lui a été envoyé</translation>
    </message>
    <message>
        <source>the running Vantorelle did not take the connection (%1)</source>
        <translation>le Vantorelle ouvert n’a pas accepté la connexion (%1)</translation>
    </message>
    <message>
        <source>cannot listen at %1: the path is too long</source>
        <translation>impossible d’écouter sur %1&#xa0;: le chemin est trop long</translation>
    </message>
</context>
<context>
    <name>LaunchConfigRules</name>
    <message>
        <source>Unable to access the selected file.</source>
        <translation>Impossible d’accéder au fichier choisi.</translation>
    </message>
    <message>
        <source>Unable to access the selected file. Please try again.</source>
        <translation>Impossible d’accéder au fichier choisi. Veuillez réessayer.</translation>
    </message>
    <message>
        <source>Could not find application</source>
        <translation>Application introuvable</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Fichier introuvable&#xa0;: %1</translation>
    </message>
    <message>
        <source>Cannot access %1. Please grant access when prompted.</source>
        <translation>Impossible d’accéder à %1. Veuillez autoriser l’accès quand il vous est demandé.</translation>
    </message>
    <message>
        <source>Failed to open file: %1</source>
        <translation>Impossible d’ouvrir le fichier&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not a valid web link</source>
        <translation>Lien web non valide</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message>
        <source>%1 cannot open this file</source>
        <translation>%1 ne peut pas ouvrir ce fichier</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>Impossible de lire %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Cannot read the files</source>
        <translation>Impossible de lire les fichiers</translation>
    </message>
</context>
<context>
    <name>LaunchOrderDialog</name>
    <message>
        <source>Launch Order of &quot;%1&quot;</source>
        <translation>Ordre de lancement de «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Drag the applications, or move one with Alt+Up and Alt+Down.</source>
        <translation>Faites glisser les applications, ou déplacez-en une avec Alt+Haut et Alt+Bas.</translation>
    </message>
    <message>
        <source>Launch order</source>
        <translation>Ordre de lancement</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
</context>
<context>
    <name>LinkFailure</name>
    <message>
        <source>Could not open link &quot;%1&quot; for %2: %3</source>
        <translation>Impossible d’ouvrir le lien «&#xa0;%1&#xa0;» pour %2&#xa0;: %3</translation>
    </message>
</context>
<context>
    <name>LoadingOverlay</name>
    <message>
        <source>Finding your apps...</source>
        <translation>Recherche de vos apps…</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Vantorelle</source>
        <translation>Vantorelle</translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation>Une erreur inconnue s’est produite.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Erreur</translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation>À propos de Vantorelle</translation>
    </message>
    <message>
        <source>Vantorelle %1</source>
        <translation>Vantorelle %1</translation>
    </message>
    <message>
        <source>Launches groups of applications together.

Licence: %1</source>
        <translation>Lance des groupes d’applications ensemble.

Licence&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>MemberRowDelegate</name>
    <message>
        <source>Edit Configuration</source>
        <translation>Modifier la configuration</translation>
    </message>
    <message>
        <source>Add Configuration</source>
        <translation>Ajouter une configuration</translation>
    </message>
</context>
<context>
    <name>MenuBarManager</name>
    <message>
        <source>All Sets</source>
        <translation>Tous les groupes</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Quitter les apps</translation>
    </message>
    <message>
        <source>Open Vantorelle</source>
        <translation>Ouvrir Vantorelle</translation>
    </message>
    <message>
        <source>Launch Selected Set</source>
        <translation>Lancer le groupe choisi</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
</context>
<context>
    <name>NameInputField</name>
    <message>
        <source>Name your app set - e.g., Work Apps, Design Tools, Team Projects</source>
        <translation>Nommez votre groupe d’apps – par ex. Travail, Outils de design, Projets d’équipe</translation>
    </message>
    <message>
        <source>Name is valid</source>
        <translation>Le nom est valide</translation>
    </message>
    <message>
        <source>Clear name</source>
        <translation>Effacer le nom</translation>
    </message>
    <message>
        <source>An app set with this name already exists</source>
        <translation>Un groupe d’apps porte déjà ce nom</translation>
    </message>
</context>
<context>
    <name>NewSetDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Create Set</source>
        <translation>Créer le groupe</translation>
    </message>
    <message>
        <source>Create New App Set</source>
        <translation>Créer un groupe d’apps</translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation>Rechercher par nom d’app ou identifiant</translation>
    </message>
    <message>
        <source>New Set from Open Windows</source>
        <translation>Nouveau groupe à partir des fenêtres ouvertes</translation>
    </message>
</context>
<context>
    <name>PlaceDialog</name>
    <message>
        <source>Place “%1”</source>
        <translation>Placer «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>N’importe lequel</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Actuel</translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation>Espace de travail %1</translation>
    </message>
    <message>
        <source>%1 (workspace %2)</source>
        <translation>%1 (espace de travail %2)</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Espace de travail</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Aucune</translation>
    </message>
    <message>
        <source>Maximised</source>
        <translation>Maximisée</translation>
    </message>
    <message>
        <source>Left half</source>
        <translation>Moitié gauche</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>Moitié droite</translation>
    </message>
    <message>
        <source>As it is now</source>
        <translation>Comme maintenant</translation>
    </message>
    <message>
        <source>As it was placed (%1×%2)</source>
        <translation>Comme placée (%1×%2)</translation>
    </message>
    <message>
        <source>Place on screen</source>
        <translation>Position à l’écran</translation>
    </message>
    <message>
        <source>&amp;Workspace:</source>
        <translation>&amp;Espace de travail&#xa0;:</translation>
    </message>
    <message>
        <source>&amp;Place:</source>
        <translation>&amp;Position&#xa0;:</translation>
    </message>
    <message>
        <source>This desktop does not let one application move another&apos;s windows. The placement is kept and used on other desktops.</source>
        <translation>Ce bureau ne permet pas à une application de déplacer les fenêtres d’une autre. Le placement est conservé et utilisé sur les autres bureaux.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Placer</translation>
    </message>
</context>
<context>
    <name>PlacementSummary</name>
    <message>
        <source>Current workspace</source>
        <translation>Espace de travail actuel</translation>
    </message>
    <message>
        <source>Workspace “%1”</source>
        <translation>Espace de travail «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation>Espace de travail %1</translation>
    </message>
    <message>
        <source>maximised</source>
        <translation>maximisée</translation>
    </message>
    <message>
        <source>left half</source>
        <translation>moitié gauche</translation>
    </message>
    <message>
        <source>right half</source>
        <translation>moitié droite</translation>
    </message>
    <message>
        <source>%1×%2 at %3, %4</source>
        <translation>%1×%2 à %3, %4</translation>
    </message>
</context>
<context>
    <name>PlasmaRunner</name>
    <message>
        <source>Show in Vantorelle</source>
        <translation>Afficher dans Vantorelle</translation>
    </message>
    <message>
        <source>There is no such set or action</source>
        <translation>Ce groupe ou cette action n’existe pas</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Show in tray</source>
        <translation>Afficher dans la zone de notification</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Préférences</translation>
    </message>
    <message>
        <source>This desktop shows no tray now; the icon appears once it does.</source>
        <translation>Ce bureau n’affiche pas de zone de notification pour l’instant&#x202f;; l’icône apparaîtra dès qu’il en affichera une.</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Lancer à l’ouverture de session</translation>
    </message>
</context>
<context>
    <name>RelativeDate</name>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>il y a %n minute</numerusform>
            <numerusform>il y a %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>dans %n minute</numerusform>
            <numerusform>dans %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>il y a %n heure</numerusform>
            <numerusform>il y a %n heures</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>dans %n heure</numerusform>
            <numerusform>dans %n heures</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>hier</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>demain</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>il y a %n jour</numerusform>
            <numerusform>il y a %n jours</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>dans %n jour</numerusform>
            <numerusform>dans %n jours</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation>la semaine dernière</translation>
    </message>
    <message>
        <source>next week</source>
        <translation>la semaine prochaine</translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>il y a %n semaine</numerusform>
            <numerusform>il y a %n semaines</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>dans %n semaine</numerusform>
            <numerusform>dans %n semaines</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation>le mois dernier</translation>
    </message>
    <message>
        <source>next month</source>
        <translation>le mois prochain</translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>il y a %n mois</numerusform>
            <numerusform>il y a %n mois</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>dans %n mois</numerusform>
            <numerusform>dans %n mois</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation>l’année dernière</translation>
    </message>
    <message>
        <source>next year</source>
        <translation>l’année prochaine</translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>il y a %n an</numerusform>
            <numerusform>il y a %n ans</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>dans %n an</numerusform>
            <numerusform>dans %n ans</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>maintenant</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename App Set</source>
        <translation>Renommer le groupe d’apps</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
    <message>
        <source>Keep Set</source>
        <translation>Garder le groupe</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Renommer</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Effacer la recherche</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n résultat</numerusform>
            <numerusform>%n résultats</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SelectionStatus</name>
    <message numerus="yes">
        <source>%n app(s) selected</source>
        <translation>
            <numerusform>%n app sélectionnée</numerusform>
            <numerusform>%n apps sélectionnées</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetEditing</name>
    <message>
        <source>New Set</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>Delete Sets</source>
        <translation>Supprimer les groupes</translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation>Supprimer le groupe</translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation>Dupliquer le groupe</translation>
    </message>
    <message>
        <source>Import Sets</source>
        <translation>Importer des groupes</translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation>Importer un groupe</translation>
    </message>
    <message>
        <source>Rename Set</source>
        <translation>Renommer le groupe</translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation>Ajouter des applications</translation>
    </message>
    <message>
        <source>Remove Application</source>
        <translation>Retirer l’application</translation>
    </message>
    <message>
        <source>Reorder Applications</source>
        <translation>Réordonner les applications</translation>
    </message>
</context>
<context>
    <name>SetFileDialogs</name>
    <message>
        <source>Vantorelle sets (*.%1)</source>
        <translation>Groupes Vantorelle (*.%1)</translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation>Importer un groupe</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Tous les fichiers (*)</translation>
    </message>
    <message>
        <source>Export “%1”</source>
        <translation>Exporter «&#xa0;%1&#xa0;»</translation>
    </message>
    <message>
        <source>Could not export the set: %1</source>
        <translation>Impossible d’exporter le groupe&#xa0;: %1</translation>
    </message>
    <message>
        <source>Import “%1” with %2?</source>
        <translation>Importer «&#xa0;%1&#xa0;» avec %2&#x202f;?</translation>
    </message>
    <message numerus="yes">
        <source>Import %n set(s) with %1?</source>
        <translation>
            <numerusform>Importer %n groupe avec %1&#x202f;?</numerusform>
            <numerusform>Importer %n groupes avec %1&#x202f;?</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>Échec de l’importation&#xa0;: %1</translation>
    </message>
    <message>
        <source>The file holds no sets.</source>
        <translation>Le fichier ne contient aucun groupe.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 et %n autre</numerusform>
            <numerusform>%1 et %n autres</numerusform>
        </translation>
    </message>
    <message>
        <source>Not installed here: %1</source>
        <translation>Non installées ici&#xa0;: %1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importer</translation>
    </message>
</context>
<context>
    <name>SetLaunchSequence</name>
    <message>
        <source>Unknown error</source>
        <translation>Erreur inconnue</translation>
    </message>
</context>
<context>
    <name>SetMembersModel</name>
    <message>
        <source>%1, not installed</source>
        <translation>%1, non installée</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Non installée</translation>
    </message>
</context>
<context>
    <name>SetRowDelegate</name>
    <message numerus="yes">
        <source>%n app(s)</source>
        <translation>
            <numerusform>%n app</numerusform>
            <numerusform>%n apps</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Nom</translation>
    </message>
</context>
<context>
    <name>SetSearch</name>
    <message numerus="yes">
        <source>%n application(s)</source>
        <translation>
            <numerusform>%n application</numerusform>
            <numerusform>%n applications</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetSidebar</name>
    <message>
        <source>Create New Set</source>
        <translation>Créer un groupe</translation>
    </message>
    <message>
        <source>App sets</source>
        <translation>Groupes d’apps</translation>
    </message>
    <message>
        <source>Launch Apps</source>
        <translation>Lancer les apps</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Quitter les apps</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Renommer…</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Dupliquer</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exporter…</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Supprimer…</translation>
    </message>
    <message>
        <source>Show in Applications Menu</source>
        <translation>Afficher dans le menu des applications</translation>
    </message>
    <message>
        <source>Copy Launch Command</source>
        <translation>Copier la commande de lancement</translation>
    </message>
</context>
<context>
    <name>ShellSearchProvider</name>
    <message>
        <source>There is no set with this id any more</source>
        <translation>Il n’y a plus de groupe avec cet identifiant</translation>
    </message>
</context>
<context>
    <name>StoredSetsGuard</name>
    <message>
        <source>another program is changing the sets; try again</source>
        <translation>un autre programme modifie les groupes&#x202f;; réessayez</translation>
    </message>
</context>
<context>
    <name>TrayStatusItem</name>
    <message>
        <source>Vantorelle</source>
        <translation>Vantorelle</translation>
    </message>
</context>
<context>
    <name>TrovendaleError</name>
    <message>
        <source>Failed to launch application %1: %2</source>
        <translation>Impossible de lancer l’application %1&#xa0;: %2</translation>
    </message>
    <message>
        <source>Failed to save app sets: %1</source>
        <translation>Impossible d’enregistrer les groupes d’apps&#xa0;: %1</translation>
    </message>
    <message>
        <source>Failed to load app sets: %1</source>
        <translation>Impossible de charger les groupes d’apps&#xa0;: %1</translation>
    </message>
    <message>
        <source>An app set named &quot;%1&quot; already exists</source>
        <translation>Un groupe d’apps nommé «&#xa0;%1&#xa0;» existe déjà</translation>
    </message>
    <message>
        <source>Failed to launch application %1: timed out</source>
        <translation>Impossible de lancer l’application %1&#xa0;: délai dépassé</translation>
    </message>
    <message>
        <source>App set name cannot be empty</source>
        <translation>Le nom du groupe d’apps ne peut pas être vide</translation>
    </message>
    <message>
        <source>Please select at least one application</source>
        <translation>Veuillez choisir au moins une application</translation>
    </message>
    <message>
        <source>Invalid application drop</source>
        <translation>Impossible de déposer cette application ici</translation>
    </message>
    <message>
        <source>Failed to undo operation</source>
        <translation>Impossible d’annuler l’opération</translation>
    </message>
    <message>
        <source>App set not found</source>
        <translation>Groupe d’apps introuvable</translation>
    </message>
    <message>
        <source>Still running after being asked to quit: %1</source>
        <translation>Toujours ouvertes après la demande de quitter&#xa0;: %1</translation>
    </message>
    <message>
        <source>Its name was taken meanwhile, so the set is back as &quot;%1&quot;</source>
        <translation>Son nom a été pris entre-temps, le groupe revient donc sous le nom &quot;%1&quot;</translation>
    </message>
    <message>
        <source>App set &quot;%1&quot;: %2</source>
        <translation>Groupe d’apps «&#xa0;%1&#xa0;»&#xa0;: %2</translation>
    </message>
    <message>
        <source>%1 is not installed</source>
        <translation>%1 n’est pas installé</translation>
    </message>
</context>
<context>
    <name>UndoManager</name>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Annuler&#xa0;: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Rétablir&#xa0;: %1</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>Create Your First Set</source>
        <translation>Créer votre premier groupe</translation>
    </message>
    <message>
        <source>Welcome to Vantorelle</source>
        <translation>Bienvenue dans Vantorelle</translation>
    </message>
    <message>
        <source>Launch your favorite apps together with a single click. Create custom sets for work, creativity, or any workflow.</source>
        <translation>Lancez vos apps favorites ensemble d’un seul clic. Créez vos propres groupes pour le travail, la création ou toute autre activité.</translation>
    </message>
    <message>
        <source>Create Custom Sets</source>
        <translation>Créez vos groupes</translation>
    </message>
    <message>
        <source>Organize your apps into perfect combinations for any task</source>
        <translation>Réunissez vos apps dans la combinaison idéale pour chaque tâche</translation>
    </message>
    <message>
        <source>One-Click Launch</source>
        <translation>Lancement en un clic</translation>
    </message>
    <message>
        <source>Start all your apps instantly, exactly how you want them</source>
        <translation>Lancez toutes vos apps d’un coup, exactement comme vous le souhaitez</translation>
    </message>
    <message>
        <source>Smart Configuration</source>
        <translation>Configuration intelligente</translation>
    </message>
    <message>
        <source>Set up apps to open specific files or URLs automatically</source>
        <translation>Configurez vos apps pour ouvrir automatiquement des fichiers ou des liens précis</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>New Set</source>
        <translation>Nouveau groupe</translation>
    </message>
    <message>
        <source>Import Set...</source>
        <translation>Importer un groupe…</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fermer la fenêtre</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Rétablir</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Préférences…</translation>
    </message>
    <message>
        <source>Launch Set</source>
        <translation>Lancer le groupe</translation>
    </message>
    <message>
        <source>Rename Set...</source>
        <translation>Renommer le groupe…</translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation>Dupliquer le groupe</translation>
    </message>
    <message>
        <source>Add Applications...</source>
        <translation>Ajouter des applications…</translation>
    </message>
    <message>
        <source>Delete Set...</source>
        <translation>Supprimer le groupe…</translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation>À propos de Vantorelle</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>É&amp;dition</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Groupe</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>New Set from Open Windows...</source>
        <translation>Nouveau groupe à partir des fenêtres ouvertes…</translation>
    </message>
</context>
<context>
    <name>WorkspaceError</name>
    <message>
        <source>Permission denied to access %1. Please grant access in your system settings.</source>
        <translation>Accès à %1 refusé. Veuillez autoriser l’accès dans les réglages du système.</translation>
    </message>
    <message>
        <source>Could not find application %1</source>
        <translation>Application %1 introuvable</translation>
    </message>
    <message>
        <source>Failed to open: %1</source>
        <translation>Échec de l’ouverture&#xa0;: %1</translation>
    </message>
    <message>
        <source>Timed out waiting for %1 to launch</source>
        <translation>%1 ne s’est pas lancée à temps</translation>
    </message>
</context>
<context>
    <name>WorkspaceHelper</name>
    <message>
        <source>no application opens %1 (%2)</source>
        <translation>aucune application n’ouvre %1 (%2)</translation>
    </message>
    <message>
        <source>it is not a valid link</source>
        <translation>ce n’est pas un lien valide</translation>
    </message>
</context>
</TS>
