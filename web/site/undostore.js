// The sample set's history kept with the work in the browser's storage, so that Ctrl+Z after a reload
// undoes the last change as before it. The core gives the history as bytes and takes it back only for
// the set it was kept for, so a history that a crash left behind an older set is dropped, never applied.
// It keeps the latest 100 steps that hold at most 262,144 samples (about 3.4 MB) together: the work is
// written again a moment after every change, and that bound keeps each write to a few milliseconds and
// the storage small, while the set in memory keeps its 500 steps.
"use strict";

const UndoStore = {
  Key: "history",
};

{
  const write = Storage.WriteNow;
  Storage.WriteNow = function () {
    write();
    if (Storage.Database) StorageMarks.Put(UndoStore.Key, GlemPage.Core.historyBytes());
  };

  // After the set and its mark come back, its history does.
  const restore = Storage.Restore;
  Storage.Restore = async function () {
    await restore();
    if (!StorageMarks.Database) return;
    const bytes = await StorageMarks.Get(UndoStore.Key);
    if (bytes instanceof Uint8Array) GlemPage.Core.restoreHistory(bytes);
  };
}
