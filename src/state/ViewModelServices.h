#pragma once

class AppStorage;
class ApplicationCloser;
class CatalogSource;
class Clock;
class FolderWatcherFactory;
class MenuEntries;
class NotificationCenter;
class SettingsStore;
class UndoManager;
class WindowPlacer;
class WorkspaceHelper;

// What the view model works with, made once by the entry or the command line.
struct ViewModelServices {
    AppStorage& storage;
    SettingsStore& settings;
    Clock& clock;
    NotificationCenter& notifications;
    UndoManager* undoManager = nullptr;   // none: edits are not undoable
    WorkspaceHelper* workspace = nullptr; // none: sets cannot be launched
    ApplicationCloser* closer = nullptr;  // none: sets cannot be quit
    WindowPlacer* placer = nullptr;       // none: windows stay where they open
    MenuEntries* menuEntries = nullptr;   // none: the sets' menu entries are left as they are
    CatalogSource* catalog = nullptr;     // none: the catalogue is the cache alone
    FolderWatcherFactory* watcherFactory = nullptr; // none: no rescans on folder changes
    bool refreshCatalogAtStartUp = true;
    // false: the catalogue cache is decoded by the first load of the catalogue,
    // for commands that never show it.
    bool readCatalogueCacheAtStart = true;
    // false: a start that only reads (a listing) stores nothing, not even the
    // empty list of a first start.
    bool saveAtFirstStart = true;
};
