// The work kept in the browser's storage (IndexedDB): the network, the sample set and the settings, each
// as the bytes its file would hold with its name and its unsaved-change mark, and the preferences. A change
// is written within half a second, so a reload, a closed tab or a crash of the page loses nothing; the
// page comes back with the work as it was. Settings saved as "global.cfg" are kept apart and read at
// start-up, as the desktop reads the file of its working folder. Storage that is refused or full is named
// in a message, and the page works on without it.
"use strict";

const WorkStorage = {
  Db: null,           // the open database, or null without storage
  Dirty: new Set(),   // the kinds changed since the last write
  Timer: 0,           // the pending write
  DelayMs: 500,       // a change is written this long after it, at the latest
  Prefs: {},          // the preferences: { Mode, Panels }
  Failed: false,      // a write was refused; the message says so once
  Name: "glem",
  Store: "work",
  GlobalConfig: "global.cfg",
  RestorePath: "/files/.restore", // where kept bytes wait while the core reads them
};

WorkStorage.RefusedText = "Хранилище браузера недоступно (например, в приватном окне): работа не сохранится " +
  "после перезагрузки страницы. Сохраняйте файлы командами меню.";
WorkStorage.FullText = "Хранилище браузера заполнено: последние изменения не сохранятся после перезагрузки " +
  "страницы. Сохраните работу в файлы командами меню.";

WorkStorage.Say = function (text) {
  const line = document.getElementById("StorageLine");
  if (line) line.textContent = text;
};

// The database, or null when the browser refuses it.
WorkStorage.Open = function () {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open(WorkStorage.Name, 1);
    } catch (error) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore(WorkStorage.Store);
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
    request.onblocked = () => resolve(null);
  });
};

WorkStorage.Get = function (key) {
  return new Promise((resolve) => {
    try {
      const request = WorkStorage.Db.transaction(WorkStorage.Store).objectStore(WorkStorage.Store).get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    } catch (error) {
      resolve(undefined);
    }
  });
};

// Writes the entries in one transaction; resolves to "" or the name of the error that refused them.
WorkStorage.Put = function (entries) {
  return new Promise((resolve) => {
    try {
      const transaction = WorkStorage.Db.transaction(WorkStorage.Store, "readwrite");
      const store = transaction.objectStore(WorkStorage.Store);
      for (const [key, value] of entries) store.put(value, key);
      transaction.oncomplete = () => resolve("");
      transaction.onabort = () => resolve(transaction.error ? transaction.error.name : "AbortError");
    } catch (error) {
      resolve(error.name || "Error");
    }
  });
};

// What is kept of one kind: the file's bytes, the core's name for it and its mark.
WorkStorage.Snapshot = function (kind) {
  const core = GlemPage.Core;
  const id = GlemPage.Kinds[kind].Id;
  return { Text: core.workText(id), Name: core.fileName(id), Modified: core.workModified(id) };
};

WorkStorage.MarkDirty = function (kind) {
  WorkStorage.Dirty.add(kind);
  if (!WorkStorage.Timer) WorkStorage.Timer = setTimeout(WorkStorage.Flush, WorkStorage.DelayMs);
};

WorkStorage.Flush = async function () {
  WorkStorage.Timer = 0;
  if (!WorkStorage.Db || !WorkStorage.Dirty.size) return;
  const kinds = [...WorkStorage.Dirty].filter((kind) => kind in GlemPage.Kinds);
  const entries = kinds.map((kind) => [kind, WorkStorage.Snapshot(kind)]);
  WorkStorage.Dirty.clear();
  entries.push(["prefs", WorkStorage.Prefs]);
  const error = await WorkStorage.Put(entries);
  if (error) {
    for (const kind of kinds) WorkStorage.Dirty.add(kind);
    if (!WorkStorage.Failed) WorkStorage.Say(error === "QuotaExceededError" ? WorkStorage.FullText : WorkStorage.RefusedText);
    WorkStorage.Failed = true;
  } else if (WorkStorage.Failed) {
    WorkStorage.Failed = false;
    WorkStorage.Say("");
  }
};

WorkStorage.SetPref = function (name, value) {
  WorkStorage.Prefs[name] = value;
  WorkStorage.MarkDirty("prefs");
};

// Hands kept bytes of a kind to the core; true when it took them.
WorkStorage.RestoreKind = function (kind, kept) {
  const core = GlemPage.Core;
  if (!kept || typeof kept.Text !== "string" || !kept.Text) return false;
  core.FS.writeFile(WorkStorage.RestorePath, kept.Text);
  const result = core.restoreWork(GlemPage.Kinds[kind].Id, WorkStorage.RestorePath, String(kept.Name || ""),
    Boolean(kept.Modified));
  core.FS.unlink(WorkStorage.RestorePath);
  return result === 0;
};

// Settings saved in the page as "global.cfg" come first, as at the desktop's start, then the work of the
// last session, which holds the settings as they were when it ended.
WorkStorage.Restore = async function () {
  const core = GlemPage.Core;
  WorkStorage.Db = await WorkStorage.Open();
  if (!WorkStorage.Db) {
    WorkStorage.Say(WorkStorage.RefusedText);
    return;
  }
  const global = await WorkStorage.Get(WorkStorage.GlobalConfig);
  if (global instanceof Uint8Array) {
    const path = GlemPage.Folder + "/" + WorkStorage.GlobalConfig;
    core.FS.writeFile(path, global);
    core.openFile(GlemPage.Kinds.config.Id, path);
  }
  for (const kind of Object.keys(GlemPage.Kinds)) WorkStorage.RestoreKind(kind, await WorkStorage.Get(kind));
  const prefs = await WorkStorage.Get("prefs");
  if (prefs && typeof prefs === "object") WorkStorage.Prefs = prefs;
};

// The core's calls that change the work mark its kind for the next write.
WorkStorage.WatchCore = function (core) {
  const byKind = (id) => Object.keys(GlemPage.Kinds).find((kind) => GlemPage.Kinds[kind].Id === id);
  const watched = {
    newNet: () => "net", learnPass: () => "net", openFile: byKind, saveFile: byKind,
    addSample: () => "pattern", generate: () => "pattern", setSpreads: () => "config", generateWith: () => "pattern",
    deleteSamples: () => "pattern", relabelSamples: () => "pattern", undoSamples: () => "pattern",
    redoSamples: () => "pattern",
  };
  for (const [name, kindOf] of Object.entries(watched)) {
    const call = core[name];
    if (typeof call !== "function") continue;
    core[name] = function (...args) {
      const result = call.apply(this, args);
      const kind = kindOf(args[0]);
      if (kind) WorkStorage.MarkDirty(kind);
      return result;
    };
  }
};

// Settings saved under the name "global.cfg" are kept for the next start.
WorkStorage.WatchSaves = function () {
  const save = GlemPage.SaveFile;
  GlemPage.SaveFile = function (kind, name) {
    const message = save(kind, name);
    if (!message && kind === "config" && name === WorkStorage.GlobalConfig && WorkStorage.Db) {
      const bytes = GlemPage.Core.FS.readFile(GlemPage.Folder + "/" + name);
      WorkStorage.Put([[WorkStorage.GlobalConfig, bytes]]).then((error) => {
        if (error) WorkStorage.Say(error === "QuotaExceededError" ? WorkStorage.FullText : WorkStorage.RefusedText);
      });
    }
    return message;
  };
};

// The control mode is a preference.
WorkStorage.WatchMode = function () {
  for (const id of ["XYModeButton", "GripperModeButton"]) {
    const button = document.getElementById(id);
    if (!button) continue;
    if (WorkStorage.Prefs.Mode !== undefined) button.checked = Number(button.value) === WorkStorage.Prefs.Mode;
    button.addEventListener("change", () => WorkStorage.SetPref("Mode", Number(button.value)));
  }
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    await WorkStorage.Restore();
    WorkStorage.WatchCore(core);
    WorkStorage.WatchSaves();
    WorkStorage.WatchMode();
    window.addEventListener("pagehide", WorkStorage.Flush);
    document.addEventListener("visibilitychange", () => { if (document.hidden) WorkStorage.Flush(); });
    return core;
  };
}
