<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>AppGrid</name>
    <message>
        <source>Selected applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Applications Found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear Search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No applications match &apos;%1&apos;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All matching applications are already in this set</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n Selected</source>
        <translation>
            <numerusform>%n Selected</numerusform>
            <numerusform>%n Selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>AppLaunchConfigView</name>
    <message>
        <source>Launch %1 with...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configuration Not Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 doesn&apos;t support opening files or links.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Files</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Links</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Folder...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Test this configuration before saving</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Will open in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press Return to add link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a valid web link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove empty entry</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppPickerDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add to Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Applications to &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppSetDetailView</name>
    <message>
        <source>Launch Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch all applications in this set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ask the running applications of this set to quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Order in which the applications launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alphabetical</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manual</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Order...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Apps Added</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add apps to this set to get started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Applications in %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last launched: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Configure Launch...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch order: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launching %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quitting Apps...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Containing Folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove from Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No application is installed that opens folders.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppStorageError</name>
    <message>
        <source>Failed to encode app sets: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to decode app sets: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to persist data: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No saved app sets found.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BoundedFile</name>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than %1 MiB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BusyIndicator</name>
    <message>
        <source>Busy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptureNote</name>
    <message>
        <source>&amp;All workspaces</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Take the windows of every workspace, not only this one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reading the open windows…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop, and no installed application is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Places can&apos;t be read on this desktop: the applications running now are ticked, without places.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No window of an installed application is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No window of an installed application is open on this workspace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on any workspace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ticked: the applications with windows open on this workspace.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>“%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skipped, as no installed application claims them: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>, </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Placed as they are now:</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConfigurationSummary</name>
    <message numerus="yes">
        <source>%n link(s)</source>
        <translation>
            <numerusform>%n link</numerusform>
            <numerusform>%n links</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n file(s)</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DeleteConfirmationDialog</name>
    <message>
        <source>Keep Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete App Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This app set contains %1. Edit &gt; Undo brings it back.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DesktopInstance</name>
    <message>
        <source>cannot export %1 on the session bus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the running Vantorelle has ended</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the running Vantorelle did not answer: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1: no running Vantorelle can be reached</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DetailColumn</name>
    <message>
        <source>No App Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create an app set to get started.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App sets to choose from</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select an app set to view its details.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InstanceSocket</name>
    <message>
        <source>the running Vantorelle did not take the request (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot listen at %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>another user listens at %1; nothing was sent to it</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the running Vantorelle did not take the connection (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot listen at %1: the path is too long</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchConfigRules</name>
    <message>
        <source>Unable to access the selected file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to access the selected file. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot access %1. Please grant access when prompted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open file: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not a valid web link</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot open this file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the files</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchOrderDialog</name>
    <message>
        <source>Launch Order of &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drag the applications, or move one with Alt+Up and Alt+Down.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch order</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkFailure</name>
    <message>
        <source>Could not open link &quot;%1&quot; for %2: %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LoadingOverlay</name>
    <message>
        <source>Finding your apps...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An unknown error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vantorelle %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launches groups of applications together.

Licence: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MemberRowDelegate</name>
    <message>
        <source>Edit Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Configuration</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MenuBarManager</name>
    <message>
        <source>All Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Selected Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NameInputField</name>
    <message>
        <source>Name your app set - e.g., Work Apps, Design Tools, Team Projects</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name is valid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An app set with this name already exists</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewSetDialog</name>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New App Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search by app name or ID</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Set from Open Windows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlaceDialog</name>
    <message>
        <source>Place “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Any</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (workspace %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>None</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Maximised</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As it is now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>As it was placed (%1×%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place on screen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Workspace:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Place:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop does not let one application move another&apos;s windows. The placement is kept and used on other desktops.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Place</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlacementSummary</name>
    <message>
        <source>Current workspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Workspace %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>maximised</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>left half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>right half</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1×%2 at %3, %4</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlasmaRunner</name>
    <message>
        <source>Show in Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no such set or action</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Show in tray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop shows no tray now; the icon appears once it does.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RelativeDate</name>
    <message numerus="yes">
        <source>%n minute(s) ago</source>
        <translation>
            <numerusform>%n minute ago</numerusform>
            <numerusform>%n minutes ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n minute(s)</source>
        <translation>
            <numerusform>in %n minute</numerusform>
            <numerusform>in %n minutes</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n hour(s) ago</source>
        <translation>
            <numerusform>%n hour ago</numerusform>
            <numerusform>%n hours ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n hour(s)</source>
        <translation>
            <numerusform>in %n hour</numerusform>
            <numerusform>in %n hours</numerusform>
        </translation>
    </message>
    <message>
        <source>yesterday</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tomorrow</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n day(s) ago</source>
        <translation>
            <numerusform>%n day ago</numerusform>
            <numerusform>%n days ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n day(s)</source>
        <translation>
            <numerusform>in %n day</numerusform>
            <numerusform>in %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>last week</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next week</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n week(s) ago</source>
        <translation>
            <numerusform>%n week ago</numerusform>
            <numerusform>%n weeks ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n week(s)</source>
        <translation>
            <numerusform>in %n week</numerusform>
            <numerusform>in %n weeks</numerusform>
        </translation>
    </message>
    <message>
        <source>last month</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next month</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n month(s) ago</source>
        <translation>
            <numerusform>%n month ago</numerusform>
            <numerusform>%n months ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n month(s)</source>
        <translation>
            <numerusform>in %n month</numerusform>
            <numerusform>in %n months</numerusform>
        </translation>
    </message>
    <message>
        <source>last year</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>next year</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n year(s) ago</source>
        <translation>
            <numerusform>%n year ago</numerusform>
            <numerusform>%n years ago</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>in %n year(s)</source>
        <translation>
            <numerusform>in %n year</numerusform>
            <numerusform>in %n years</numerusform>
        </translation>
    </message>
    <message>
        <source>now</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenameDialog</name>
    <message>
        <source>Rename App Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n match(es)</source>
        <translation>
            <numerusform>%n match</numerusform>
            <numerusform>%n matches</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SelectionStatus</name>
    <message numerus="yes">
        <source>%n app(s) selected</source>
        <translation>
            <numerusform>%n app selected</numerusform>
            <numerusform>%n apps selected</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SetEditing</name>
    <message>
        <source>New Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Applications</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove Application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reorder Applications</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetFileDialogs</name>
    <message>
        <source>Vantorelle sets (*.%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export “%1”</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not export the set: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import “%1” with %2?</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Import %n set(s) with %1?</source>
        <translation>
            <numerusform>Import %n set with %1?</numerusform>
            <numerusform>Import %n sets with %1?</numerusform>
        </translation>
    </message>
    <message>
        <source>Could not import: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file holds no sets.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%1 and %n more</source>
        <translation>
            <numerusform>%1 and %n more</numerusform>
            <numerusform>%1 and %n more</numerusform>
        </translation>
    </message>
    <message>
        <source>Not installed here: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetLaunchSequence</name>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SetMembersModel</name>
    <message>
        <source>%1, not installed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not installed</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit Apps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show in Applications Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Launch Command</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ShellSearchProvider</name>
    <message>
        <source>There is no set with this id any more</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StoredSetsGuard</name>
    <message>
        <source>another program is changing the sets; try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayStatusItem</name>
    <message>
        <source>Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrovendaleError</name>
    <message>
        <source>Failed to launch application %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to save app sets: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load app sets: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An app set named &quot;%1&quot; already exists</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to launch application %1: timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App set name cannot be empty</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please select at least one application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid application drop</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to undo operation</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App set not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Still running after being asked to quit: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Its name was taken meanwhile, so the set is back as &quot;%1&quot;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>App set &quot;%1&quot;: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not installed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UndoManager</name>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WelcomePage</name>
    <message>
        <source>Create Your First Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch your favorite apps together with a single click. Create custom sets for work, creativity, or any workflow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Custom Sets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organize your apps into perfect combinations for any task</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>One-Click Launch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start all your apps instantly, exactly how you want them</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Smart Configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set up apps to open specific files or URLs automatically</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowActions</name>
    <message>
        <source>New Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Set...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close Window</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Undo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Redo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Preferences...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Launch Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Set...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duplicate Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Applications...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Set...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Vantorelle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Set</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Set from Open Windows...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkspaceError</name>
    <message>
        <source>Permission denied to access %1. Please grant access in your system settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not find application %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to open: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timed out waiting for %1 to launch</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WorkspaceHelper</name>
    <message>
        <source>no application opens %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a valid link</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
