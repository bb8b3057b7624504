<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>AppGrid</name>
    <message>
        <source>Selected applications</source>
        <translation>Ausgewählte Anwendungen</translation>
    </message>
    <message>
        <source>Available</source>
        <translation>Verfügbar</translation>
    </message>
    <message>
        <source>Available applications</source>
        <translation>Verfügbare Anwendungen</translation>
    </message>
    <message>
        <source>No Applications Found</source>
        <translation>Keine Anwendungen gefunden</translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation>Suche leeren</translation>
    </message>
    <message>
        <source>No applications match &apos;%1&apos;</source>
        <translation>Keine Anwendung passt zu „%1“</translation>
    </message>
    <message>
        <source>All matching applications are already in this set</source>
        <translation>Alle passenden Anwendungen sind schon in diesem Set</translation>
    </message>
    <message numerus="yes">
        <source>%n Selected</source>
        <translation>
            <numerusform>%n ausgewählt</numerusform>
            <numerusform>%n ausgewählt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppLaunchConfigView</name>
    <message>
        <source>Launch %1 with...</source>
        <translation>%1 starten mit …</translation>
    </message>
    <message>
        <source>Configuration Not Available</source>
        <translation>Einrichtung nicht verfügbar</translation>
    </message>
    <message>
        <source>%1 doesn&apos;t support opening files or links.</source>
        <translation>%1 kann keine Dateien oder Links öffnen.</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Open Type</source>
        <translation>Art des Öffnens</translation>
    </message>
    <message>
        <source>Add File...</source>
        <translation>Datei hinzufügen …</translation>
    </message>
    <message>
        <source>File...</source>
        <translation>Datei …</translation>
    </message>
    <message>
        <source>Folder...</source>
        <translation>Ordner …</translation>
    </message>
    <message>
        <source>Enter a link</source>
        <translation>Link eingeben</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation>Link hinzufügen</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Testen</translation>
    </message>
    <message>
        <source>Test this configuration before saving</source>
        <translation>Diese Einrichtung vor dem Speichern testen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Will open in %1</source>
        <translation>Wird in %1 geöffnet</translation>
    </message>
    <message>
        <source>Press Return to add link</source>
        <translation>Eingabetaste fügt den Link hinzu</translation>
    </message>
    <message>
        <source>Enter a valid web link</source>
        <translation>Geben Sie einen gültigen Weblink ein</translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation>%1 entfernen</translation>
    </message>
    <message>
        <source>Remove empty entry</source>
        <translation>Leeren Eintrag entfernen</translation>
    </message>
</context>
<context>
    <name>AppPickerDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Add to Set</source>
        <translation>Zum Set hinzufügen</translation>
    </message>
    <message>
        <source>Add Applications to &quot;%1&quot;</source>
        <translation>Anwendungen zu „%1“ hinzufügen</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation>Nach App-Name oder ID suchen</translation>
    </message>
</context>
<context>
    <name>AppSetDetailView</name>
    <message>
        <source>Launch Apps</source>
        <translation>Apps starten</translation>
    </message>
    <message>
        <source>Launch all applications in this set</source>
        <translation>Alle Anwendungen dieses Sets starten</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Apps beenden</translation>
    </message>
    <message>
        <source>Ask the running applications of this set to quit</source>
        <translation>Die laufenden Anwendungen dieses Sets zum Beenden auffordern</translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation>Anwendungen hinzufügen</translation>
    </message>
    <message>
        <source>Order in which the applications launch</source>
        <translation>Reihenfolge, in der die Anwendungen starten</translation>
    </message>
    <message>
        <source>Alphabetical</source>
        <translation>Alphabetisch</translation>
    </message>
    <message>
        <source>Manual</source>
        <translation>Manuell</translation>
    </message>
    <message>
        <source>Launch Order...</source>
        <translation>Startreihenfolge …</translation>
    </message>
    <message>
        <source>No Apps Added</source>
        <translation>Keine Apps hinzugefügt</translation>
    </message>
    <message>
        <source>Add apps to this set to get started.</source>
        <translation>Fügen Sie diesem Set Apps hinzu, um loszulegen.</translation>
    </message>
    <message>
        <source>Applications in %1</source>
        <translation>Anwendungen in %1</translation>
    </message>
    <message>
        <source>Last launched: %1</source>
        <translation>Zuletzt gestartet: %1</translation>
    </message>
    <message>
        <source>Configure Launch...</source>
        <translation>Start einrichten …</translation>
    </message>
    <message>
        <source>Launch order: %1</source>
        <translation>Startreihenfolge: %1</translation>
    </message>
    <message>
        <source>Launching %1</source>
        <translation>%1 wird gestartet</translation>
    </message>
    <message>
        <source>Quitting Apps...</source>
        <translation>Apps werden beendet …</translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation>Enthaltenden Ordner öffnen</translation>
    </message>
    <message>
        <source>Remove from Set</source>
        <translation>Aus dem Set entfernen</translation>
    </message>
    <message>
        <source>No application is installed that opens folders.</source>
        <translation>Es ist keine Anwendung installiert, die Ordner öffnet.</translation>
    </message>
    <message>
        <source>Place...</source>
        <translation>Platzieren …</translation>
    </message>
</context>
<context>
    <name>AppStorageError</name>
    <message>
        <source>Failed to encode app sets: %1</source>
        <translation>Die App-Sets konnten nicht kodiert werden: %1</translation>
    </message>
    <message>
        <source>Failed to decode app sets: %1</source>
        <translation>Die App-Sets konnten nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Failed to persist data: %1</source>
        <translation>Die Daten konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>No saved app sets found.</source>
        <translation>Keine gespeicherten App-Sets gefunden.</translation>
    </message>
</context>
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation>sie ist größer als %1 MiB</translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>Busy</source>
        <translation>Beschäftigt</translation>
    </message>
</context>
<context>
    <name>CaptureNote</name>
    <message>
        <source>&amp;All workspaces</source>
        <translation>&amp;Alle Arbeitsflächen</translation>
    </message>
    <message>
        <source>Take the windows of every workspace, not only this one</source>
        <translation>Die Fenster aller Arbeitsflächen nehmen, nicht nur die dieser</translation>
    </message>
    <message>
        <source>Reading the open windows…</source>
        <translation>Die offenen Fenster werden gelesen …</translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop, and no installed application is running.</source>
        <translation>In dieser Arbeitsumgebung lassen sich keine Positionen lesen, und keine installierte Anwendung läuft.</translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop: the applications running now are ticked, without places.</source>
        <translation>In dieser Arbeitsumgebung lassen sich keine Positionen lesen: Die laufenden Anwendungen sind angehakt, ohne Positionen.</translation>
    </message>
    <message>
        <source>No window of an installed application is open.</source>
        <translation>Kein Fenster einer installierten Anwendung ist offen.</translation>
    </message>
    <message>
        <source>No window of an installed application is open on this workspace.</source>
        <translation>Auf dieser Arbeitsfläche ist kein Fenster einer installierten Anwendung offen.</translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on any workspace.</source>
        <translation>Angehakt: die Anwendungen mit offenen Fenstern auf allen Arbeitsflächen.</translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on this workspace.</source>
        <translation>Angehakt: die Anwendungen mit offenen Fenstern auf dieser Arbeitsfläche.</translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation>„%1“</translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation>Ohne Titel</translation>
    </message>
    <message>
        <source>Skipped, as no installed application claims them: %1</source>
        <translation>Übergangen, da keine installierte Anwendung sie beansprucht: %1</translation>
    </message>
    <message>
        <source>, </source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Placed as they are now:</source>
        <translation>Platziert, wie sie jetzt sind:</translation>
    </message>
</context>
<context>
    <name>ConfigurationSummary</name>
    <message numerus="yes">
        <source>%n link(s)</source>
        <translation>
            <numerusform>%n Link</numerusform>
            <numerusform>%n Links</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n Datei</numerusform>
            <numerusform>%n Dateien</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeleteConfirmationDialog</name>
    <message>
        <source>Keep Set</source>
        <translation>Set behalten</translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation>Set löschen</translation>
    </message>
    <message>
        <source>Delete App Set</source>
        <translation>App-Set löschen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;?</source>
        <translation>Möchten Sie „%1“ wirklich löschen?</translation>
    </message>
    <message>
        <source>This app set contains %1. Edit &gt; Undo brings it back.</source>
        <translation>Dieses App-Set enthält %1. Bearbeiten &gt; Rückgängig holt es zurück.</translation>
    </message>
</context>
<context>
    <name>DesktopInstance</name>
    <message>
        <source>cannot export %1 on the session bus</source>
        <translation>%1 kann nicht auf dem Sitzungsbus bereitgestellt werden</translation>
    </message>
    <message>
        <source>the running Vantorelle has ended</source>
        <translation>das laufende Vantorelle wurde beendet</translation>
    </message>
    <message>
        <source>the running Vantorelle did not answer: %1</source>
        <translation>das laufende Vantorelle hat nicht geantwortet: %1</translation>
    </message>
    <message>
        <source>%1: no running Vantorelle can be reached</source>
        <translation>%1: Kein laufendes Vantorelle erreichbar</translation>
    </message>
</context>
<context>
    <name>DetailColumn</name>
    <message>
        <source>No App Sets</source>
        <translation>Keine App-Sets</translation>
    </message>
    <message>
        <source>Create an app set to get started.</source>
        <translation>Erstellen Sie ein App-Set, um loszulegen.</translation>
    </message>
    <message>
        <source>App sets to choose from</source>
        <translation>App-Sets zur Auswahl</translation>
    </message>
    <message>
        <source>No Selection</source>
        <translation>Keine Auswahl</translation>
    </message>
    <message>
        <source>Select an app set to view its details.</source>
        <translation>Wählen Sie ein App-Set, um seine Details zu sehen.</translation>
    </message>
</context>
<context>
    <name>InstanceSocket</name>
    <message>
        <source>the running Vantorelle did not take the request (%1)</source>
        <translation>das laufende Vantorelle hat die Anfrage nicht angenommen (%1)</translation>
    </message>
    <message>
        <source>cannot listen at %1: %2</source>
        <translation>an %1 kann nicht gelauscht werden: %2</translation>
    </message>
    <message>
        <source>another user listens at %1; nothing was sent to it</source>
        <translation>an %1 lauscht ein anderer Benutzer; ihm wurde nichts gesendet</translation>
    </message>
    <message>
        <source>the running Vantorelle did not take the connection (%1)</source>
        <translation>das laufende Vantorelle hat die Verbindung nicht angenommen (%1)</translation>
    </message>
    <message>
        <source>cannot listen at %1: the path is too long</source>
        <translation>an %1 kann nicht gelauscht werden: der Pfad ist zu lang</translation>
    </message>
</context>
<context>
    <name>LaunchConfigRules</name>
    <message>
        <source>Unable to access the selected file.</source>
        <translation>Auf die gewählte Datei kann nicht zugegriffen werden.</translation>
    </message>
    <message>
        <source>Unable to access the selected file. Please try again.</source>
        <translation>Auf die gewählte Datei kann nicht zugegriffen werden. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Could not find application</source>
        <translation>Die Anwendung wurde nicht gefunden</translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation>Datei nicht gefunden: %1</translation>
    </message>
    <message>
        <source>Cannot access %1. Please grant access when prompted.</source>
        <translation>Kein Zugriff auf %1. Bitte erlauben Sie den Zugriff, wenn Sie gefragt werden.</translation>
    </message>
    <message>
        <source>Failed to open file: %1</source>
        <translation>Die Datei konnte nicht geöffnet werden: %1</translation>
    </message>
    <message>
        <source>Not a valid web link</source>
        <translation>Kein gültiger Weblink</translation>
    </message>
    <message>
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message>
        <source>%1 cannot open this file</source>
        <translation>%1 kann diese Datei nicht öffnen</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Cannot read the files</source>
        <translation>Die Dateien können nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>LaunchOrderDialog</name>
    <message>
        <source>Launch Order of &quot;%1&quot;</source>
        <translation>Startreihenfolge von „%1“</translation>
    </message>
    <message>
        <source>Drag the applications, or move one with Alt+Up and Alt+Down.</source>
        <translation>Ziehen Sie die Anwendungen, oder verschieben Sie eine mit Alt+Nach-oben und Alt+Nach-unten.</translation>
    </message>
    <message>
        <source>Launch order</source>
        <translation>Startreihenfolge</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
</context>
<context>
    <name>LinkFailure</name>
    <message>
        <source>Could not open link &quot;%1&quot; for %2: %3</source>
        <translation>Der Link „%1“ konnte für %2 nicht geöffnet werden: %3</translation>
    </message>
</context>
<context>
    <name>LoadingOverlay</name>
    <message>
        <source>Finding your apps...</source>
        <translation>Ihre Apps werden gesucht …</translation>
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
        <translation>Ein unbekannter Fehler ist aufgetreten.</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation>Über Vantorelle</translation>
    </message>
    <message>
        <source>Vantorelle %1</source>
        <translation>Vantorelle %1</translation>
    </message>
    <message>
        <source>Launches groups of applications together.

Licence: %1</source>
        <translation>Startet Gruppen von Anwendungen gemeinsam.

Lizenz: %1</translation>
    </message>
</context>
<context>
    <name>MemberRowDelegate</name>
    <message>
        <source>Edit Configuration</source>
        <translation>Einrichtung bearbeiten</translation>
    </message>
    <message>
        <source>Add Configuration</source>
        <translation>Einrichtung hinzufügen</translation>
    </message>
</context>
<context>
    <name>MenuBarManager</name>
    <message>
        <source>All Sets</source>
        <translation>Alle Sets</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Apps beenden</translation>
    </message>
    <message>
        <source>Open Vantorelle</source>
        <translation>Vantorelle öffnen</translation>
    </message>
    <message>
        <source>Launch Selected Set</source>
        <translation>Gewähltes Set starten</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
</context>
<context>
    <name>NameInputField</name>
    <message>
        <source>Name your app set - e.g., Work Apps, Design Tools, Team Projects</source>
        <translation>Benennen Sie Ihr App-Set – z. B. Arbeit, Design-Werkzeuge, Teamprojekte</translation>
    </message>
    <message>
        <source>Name is valid</source>
        <translation>Der Name ist gültig</translation>
    </message>
    <message>
        <source>Clear name</source>
        <translation>Namen leeren</translation>
    </message>
    <message>
        <source>An app set with this name already exists</source>
        <translation>Ein App-Set mit diesem Namen gibt es schon</translation>
    </message>
</context>
<context>
    <name>NewSetDialog</name>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Create Set</source>
        <translation>Set erstellen</translation>
    </message>
    <message>
        <source>Create New App Set</source>
        <translation>Neues App-Set erstellen</translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation>Nach App-Name oder ID suchen</translation>
    </message>
    <message>
        <source>New Set from Open Windows</source>
        <translation>Neues Set aus offenen Fenstern</translation>
    </message>
</context>
<context>
    <name>PlaceDialog</name>
    <message>
        <source>Place “%1”</source>
        <translation>„%1“ platzieren</translation>
    </message>
    <message>
        <source>Any</source>
        <translation>Beliebig</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>Aktuelle</translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation>Arbeitsfläche %1</translation>
    </message>
    <message>
        <source>%1 (workspace %2)</source>
        <translation>%1 (Arbeitsfläche %2)</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Arbeitsfläche</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Maximised</source>
        <translation>Maximiert</translation>
    </message>
    <message>
        <source>Left half</source>
        <translation>Linke Hälfte</translation>
    </message>
    <message>
        <source>Right half</source>
        <translation>Rechte Hälfte</translation>
    </message>
    <message>
        <source>As it is now</source>
        <translation>Wie jetzt</translation>
    </message>
    <message>
        <source>As it was placed (%1×%2)</source>
        <translation>Wie platziert (%1×%2)</translation>
    </message>
    <message>
        <source>Place on screen</source>
        <translation>Position auf dem Bildschirm</translation>
    </message>
    <message>
        <source>&amp;Workspace:</source>
        <translation>&amp;Arbeitsfläche:</translation>
    </message>
    <message>
        <source>&amp;Place:</source>
        <translation>&amp;Position:</translation>
    </message>
    <message>
        <source>This desktop does not let one application move another&apos;s windows. The placement is kept and used on other desktops.</source>
        <translation>Diese Arbeitsumgebung lässt kein Programm die Fenster eines anderen verschieben. Die Platzierung bleibt gespeichert und gilt in anderen Arbeitsumgebungen.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Place</source>
        <translation>Platzieren</translation>
    </message>
</context>
<context>
    <name>PlacementSummary</name>
    <message>
        <source>Current workspace</source>
        <translation>Aktuelle Arbeitsfläche</translation>
    </message>
    <message>
        <source>Workspace “%1”</source>
        <translation>Arbeitsfläche „%1“</translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation>Arbeitsfläche %1</translation>
    </message>
    <message>
        <source>maximised</source>
        <translation>maximiert</translation>
    </message>
    <message>
        <source>left half</source>
        <translation>linke Hälfte</translation>
    </message>
    <message>
        <source>right half</source>
        <translation>rechte Hälfte</translation>
    </message>
    <message>
        <source>%1×%2 at %3, %4</source>
        <translation>%1×%2 bei %3, %4</translation>
    </message>
</context>
<context>
    <name>PlasmaRunner</name>
    <message>
        <source>Show in Vantorelle</source>
        <translation>In Vantorelle zeigen</translation>
    </message>
    <message>
        <source>There is no such set or action</source>
        <translation>Dieses Set oder diese Aktion gibt es nicht</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Show in tray</source>
        <translation>Im Systembereich zeigen</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>This desktop shows no tray now; the icon appears once it does.</source>
        <translation>Diese Arbeitsumgebung zeigt gerade keinen Systembereich; das Symbol erscheint, sobald sie einen zeigt.</translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation>Bei der Anmeldung starten</translation>
    </message>
</context>
<context>
    <name>RelativeDate</name>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>vor %n Minute</numerusform>
            <numerusform>vor %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n Minute</numerusform>
            <numerusform>in %n Minuten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>vor %n Stunde</numerusform>
            <numerusform>vor %n Stunden</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n Stunde</numerusform>
            <numerusform>in %n Stunden</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation>gestern</translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation>morgen</translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n Tag</numerusform>
            <numerusform>in %n Tagen</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation>letzte Woche</translation>
    </message>
    <message>
        <source>next week</source>
        <translation>nächste Woche</translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>vor %n Woche</numerusform>
            <numerusform>vor %n Wochen</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n Woche</numerusform>
            <numerusform>in %n Wochen</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation>letzten Monat</translation>
    </message>
    <message>
        <source>next month</source>
        <translation>nächsten Monat</translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>vor %n Monat</numerusform>
            <numerusform>vor %n Monaten</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n Monat</numerusform>
            <numerusform>in %n Monaten</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation>letztes Jahr</translation>
    </message>
    <message>
        <source>next year</source>
        <translation>nächstes Jahr</translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>vor %n Jahr</numerusform>
            <numerusform>vor %n Jahren</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n Jahr</numerusform>
            <numerusform>in %n Jahren</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation>jetzt</translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename App Set</source>
        <translation>App-Set umbenennen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Keep Set</source>
        <translation>Set behalten</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Clear search</source>
        <translation>Suche leeren</translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n Treffer</numerusform>
            <numerusform>%n Treffer</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SelectionStatus</name>
    <message numerus="yes">
        <source>%n app(s) selected</source>
        <translation>
            <numerusform>%n App ausgewählt</numerusform>
            <numerusform>%n Apps ausgewählt</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetEditing</name>
    <message>
        <source>New Set</source>
        <translation>Neues Set</translation>
    </message>
    <message>
        <source>Delete Sets</source>
        <translation>Sets löschen</translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation>Set löschen</translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation>Set duplizieren</translation>
    </message>
    <message>
        <source>Import Sets</source>
        <translation>Sets importieren</translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation>Set importieren</translation>
    </message>
    <message>
        <source>Rename Set</source>
        <translation>Set umbenennen</translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation>Anwendungen hinzufügen</translation>
    </message>
    <message>
        <source>Remove Application</source>
        <translation>Anwendung entfernen</translation>
    </message>
    <message>
        <source>Reorder Applications</source>
        <translation>Anwendungen umordnen</translation>
    </message>
</context>
<context>
    <name>SetFileDialogs</name>
    <message>
        <source>Vantorelle sets (*.%1)</source>
        <translation>Vantorelle-Sets (*.%1)</translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation>Set importieren</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Export “%1”</source>
        <translation>„%1“ exportieren</translation>
    </message>
    <message>
        <source>Could not export the set: %1</source>
        <translation>Das Set konnte nicht exportiert werden: %1</translation>
    </message>
    <message>
        <source>Import “%1” with %2?</source>
        <translation>„%1“ mit %2 importieren?</translation>
    </message>
    <message numerus="yes">
        <source>Import %n set(s) with %1?</source>
        <translation>
            <numerusform>%n Set mit %1 importieren?</numerusform>
            <numerusform>%n Sets mit %1 importieren?</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation>Import fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>The file holds no sets.</source>
        <translation>Die Datei enthält keine Sets.</translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 und %n weitere</numerusform>
            <numerusform>%1 und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Not installed here: %1</source>
        <translation>Hier nicht installiert: %1</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>Importieren</translation>
    </message>
</context>
<context>
    <name>SetLaunchSequence</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>SetMembersModel</name>
    <message>
        <source>%1, not installed</source>
        <translation>%1, nicht installiert</translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation>Nicht installiert</translation>
    </message>
</context>
<context>
    <name>SetRowDelegate</name>
    <message numerus="yes">
        <source>%n app(s)</source>
        <translation>
            <numerusform>%n App</numerusform>
            <numerusform>%n Apps</numerusform>
        </translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
</context>
<context>
    <name>SetSearch</name>
    <message numerus="yes">
        <source>%n application(s)</source>
        <translation>
            <numerusform>%n Anwendung</numerusform>
            <numerusform>%n Anwendungen</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetSidebar</name>
    <message>
        <source>Create New Set</source>
        <translation>Neues Set erstellen</translation>
    </message>
    <message>
        <source>App sets</source>
        <translation>App-Sets</translation>
    </message>
    <message>
        <source>Launch Apps</source>
        <translation>Apps starten</translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation>Apps beenden</translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation>Umbenennen …</translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation>Duplizieren</translation>
    </message>
    <message>
        <source>Export...</source>
        <translation>Exportieren …</translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation>Löschen …</translation>
    </message>
    <message>
        <source>Show in Applications Menu</source>
        <translation>Im Anwendungsmenü zeigen</translation>
    </message>
    <message>
        <source>Copy Launch Command</source>
        <translation>Startbefehl kopieren</translation>
    </message>
</context>
<context>
    <name>ShellSearchProvider</name>
    <message>
        <source>There is no set with this id any more</source>
        <translation>Ein Set mit dieser ID gibt es nicht mehr</translation>
    </message>
</context>
<context>
    <name>StoredSetsGuard</name>
    <message>
        <source>another program is changing the sets; try again</source>
        <translation>ein anderes Programm ändert gerade die Sets; versuchen Sie es erneut</translation>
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
        <translation>Die Anwendung %1 konnte nicht gestartet werden: %2</translation>
    </message>
    <message>
        <source>Failed to save app sets: %1</source>
        <translation>Die App-Sets konnten nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>Failed to load app sets: %1</source>
        <translation>Die App-Sets konnten nicht geladen werden: %1</translation>
    </message>
    <message>
        <source>An app set named &quot;%1&quot; already exists</source>
        <translation>Ein App-Set namens „%1“ gibt es schon</translation>
    </message>
    <message>
        <source>Failed to launch application %1: timed out</source>
        <translation>Die Anwendung %1 konnte nicht gestartet werden: Zeit abgelaufen</translation>
    </message>
    <message>
        <source>App set name cannot be empty</source>
        <translation>Der Name des App-Sets darf nicht leer sein</translation>
    </message>
    <message>
        <source>Please select at least one application</source>
        <translation>Bitte wählen Sie mindestens eine Anwendung</translation>
    </message>
    <message>
        <source>Invalid application drop</source>
        <translation>Hier kann keine Anwendung abgelegt werden</translation>
    </message>
    <message>
        <source>Failed to undo operation</source>
        <translation>Der Schritt konnte nicht rückgängig gemacht werden</translation>
    </message>
    <message>
        <source>App set not found</source>
        <translation>App-Set nicht gefunden</translation>
    </message>
    <message>
        <source>Still running after being asked to quit: %1</source>
        <translation>Noch aktiv, obwohl zum Beenden aufgefordert: %1</translation>
    </message>
    <message>
        <source>Its name was taken meanwhile, so the set is back as &quot;%1&quot;</source>
        <translation>Sein Name war inzwischen vergeben, daher ist das Set als &quot;%1&quot; zurück</translation>
    </message>
    <message>
        <source>App set &quot;%1&quot;: %2</source>
        <translation>App-Set „%1“: %2</translation>
    </message>
    <message>
        <source>%1 is not installed</source>
        <translation>%1 ist nicht installiert</translation>
    </message>
</context>
<context>
    <name>UndoManager</name>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederherstellen: %1</translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>Create Your First Set</source>
        <translation>Erstes Set erstellen</translation>
    </message>
    <message>
        <source>Welcome to Vantorelle</source>
        <translation>Willkommen bei Vantorelle</translation>
    </message>
    <message>
        <source>Launch your favorite apps together with a single click. Create custom sets for work, creativity, or any workflow.</source>
        <translation>Starten Sie Ihre Lieblings-Apps gemeinsam mit einem einzigen Klick. Stellen Sie eigene Sets zusammen – für die Arbeit, für Kreatives oder jeden anderen Ablauf.</translation>
    </message>
    <message>
        <source>Create Custom Sets</source>
        <translation>Eigene Sets zusammenstellen</translation>
    </message>
    <message>
        <source>Organize your apps into perfect combinations for any task</source>
        <translation>Ordnen Sie Ihre Apps zu passenden Kombinationen für jede Aufgabe</translation>
    </message>
    <message>
        <source>One-Click Launch</source>
        <translation>Start mit einem Klick</translation>
    </message>
    <message>
        <source>Start all your apps instantly, exactly how you want them</source>
        <translation>Starten Sie alle Ihre Apps sofort, genau so, wie Sie sie brauchen</translation>
    </message>
    <message>
        <source>Smart Configuration</source>
        <translation>Clevere Einrichtung</translation>
    </message>
    <message>
        <source>Set up apps to open specific files or URLs automatically</source>
        <translation>Lassen Sie Apps bestimmte Dateien oder Links automatisch öffnen</translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>New Set</source>
        <translation>Neues Set</translation>
    </message>
    <message>
        <source>Import Set...</source>
        <translation>Set importieren …</translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation>Fenster schließen</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederherstellen</translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation>Einstellungen …</translation>
    </message>
    <message>
        <source>Launch Set</source>
        <translation>Set starten</translation>
    </message>
    <message>
        <source>Rename Set...</source>
        <translation>Set umbenennen …</translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation>Set duplizieren</translation>
    </message>
    <message>
        <source>Add Applications...</source>
        <translation>Anwendungen hinzufügen …</translation>
    </message>
    <message>
        <source>Delete Set...</source>
        <translation>Set löschen …</translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation>Über Vantorelle</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation>&amp;Set</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>New Set from Open Windows...</source>
        <translation>Neues Set aus offenen Fenstern …</translation>
    </message>
</context>
<context>
    <name>WorkspaceError</name>
    <message>
        <source>Permission denied to access %1. Please grant access in your system settings.</source>
        <translation>Kein Zugriff auf %1. Bitte erlauben Sie den Zugriff in den Systemeinstellungen.</translation>
    </message>
    <message>
        <source>Could not find application %1</source>
        <translation>Die Anwendung %1 wurde nicht gefunden</translation>
    </message>
    <message>
        <source>Failed to open: %1</source>
        <translation>Öffnen fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>Timed out waiting for %1 to launch</source>
        <translation>%1 ist nicht rechtzeitig gestartet</translation>
    </message>
</context>
<context>
    <name>WorkspaceHelper</name>
    <message>
        <source>no application opens %1 (%2)</source>
        <translation>keine Anwendung öffnet %1 (%2)</translation>
    </message>
    <message>
        <source>it is not a valid link</source>
        <translation>es ist kein gültiger Link</translation>
    </message>
</context>
</TS>
