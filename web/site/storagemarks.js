// What the browser's storage keeps beside the work itself: the unsaved-change marks of the network and the
// sample set, which come back with them after a reload, and settings saved in the page as "global.cfg",
// which the start reads before the last session's work, as the desktop reads the file of its working folder.
"use strict";

const StorageMarks = {
  Database: null,           // a connection of its own to the page's database, or null without storage
  GlobalConfig: "global.cfg",
  MarksKey: "marks",
};

StorageMarks.Open = function () {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open("glem", 1);
    } catch (error) {
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore("work");
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => resolve(null);
  });
};

StorageMarks.Get = function (key) {
  return new Promise((resolve) => {
    try {
      const request = StorageMarks.Database.transaction("work").objectStore("work").get(key);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(undefined);
    } catch (error) {
      resolve(undefined);
    }
  });
};

// Writes one value; a refusal is named as the work's own writes name it.
StorageMarks.Put = function (key, value) {
  if (!StorageMarks.Database) return;
  try {
    const transaction = StorageMarks.Database.transaction("work", "readwrite");
    transaction.objectStore("work").put(value, key);
    transaction.onabort = () => Storage.Refused(transaction.error);
  } catch (error) {
    Storage.Refused(error);
  }
};

// Settings saved as "global.cfg" come first, as at the desktop's start.
StorageMarks.ReadGlobalConfig = async function () {
  const bytes = await StorageMarks.Get(StorageMarks.GlobalConfig);
  if (!(bytes instanceof Uint8Array)) return;
  const core = GlemPage.Core;
  const path = GlemPage.Folder + "/" + StorageMarks.GlobalConfig;
  core.FS.writeFile(path, bytes);
  core.openFile(GlemPage.Kinds.config.Id, path);
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    StorageMarks.Database = await StorageMarks.Open();
    if (StorageMarks.Database) await StorageMarks.ReadGlobalConfig();
    return core;
  };

  // After the work comes back, its marks do.
  const restore = Storage.Restore;
  Storage.Restore = async function () {
    await restore();
    if (!StorageMarks.Database) return;
    const marks = await StorageMarks.Get(StorageMarks.MarksKey);
    if (!marks || typeof marks !== "object") return;
    GlemPage.Core.restoreModified(0, marks.Net === true);
    GlemPage.Core.restoreModified(1, marks.Pattern === true);
  };

  // Every write of the work writes its marks too.
  const write = Storage.WriteNow;
  Storage.WriteNow = function () {
    write();
    const core = GlemPage.Core;
    if (Storage.Database) StorageMarks.Put(StorageMarks.MarksKey, { Net: core.workModified(0), Pattern: core.workModified(1) });
  };

  const save = GlemPage.SaveFile;
  GlemPage.SaveFile = function (kind, name) {
    const message = save(kind, name);
    if (!message && kind === "config" && name === StorageMarks.GlobalConfig)
      StorageMarks.Put(StorageMarks.GlobalConfig, GlemPage.Core.FS.readFile(GlemPage.Folder + "/" + name));
    return message;
  };
}
