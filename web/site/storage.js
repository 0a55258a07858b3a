// The one store of the work that the page keeps in the browser (IndexedDB): the network, the sample set and the
// sensor settings as their files' text, each with its file name. It is written a moment after every change
// and when the tab is hidden, and read back at the start, so that a reload, a closed tab or a crash of the
// page loses nothing. Storage that is full or refused is named in the status line; the page works without it.
"use strict";

const Storage = {
  Database: null, // the open database, or null without storage
  Timer: 0,       // the pending write
  Failed: false,  // a write failed; said once
  Kinds: ["net", "pattern", "config"],
};

Storage.Refused = function (error) {
  if (Storage.Failed) return;
  Storage.Failed = true;
  const reason = error && error.name === "QuotaExceededError" ? "хранилище браузера заполнено" : "хранилище браузера недоступно";
  MainForm.Status(`Работа не сохраняется в браузере: ${reason}. Программа работает и без него.`);
};

Storage.Open = function () {
  return new Promise((resolve) => {
    let request;
    try {
      request = indexedDB.open("glem", 1);
    } catch (error) {
      Storage.Refused(error);
      resolve(null);
      return;
    }
    request.onupgradeneeded = () => request.result.createObjectStore("work");
    request.onsuccess = () => { Storage.Database = request.result; resolve(request.result); };
    request.onerror = () => { Storage.Refused(request.error); resolve(null); };
  });
};

// The saved work, or null.
Storage.Read = function () {
  if (!Storage.Database) return Promise.resolve(null);
  return new Promise((resolve) => {
    const request = Storage.Database.transaction("work").objectStore("work").get("current");
    request.onsuccess = () => resolve(request.result || null);
    request.onerror = () => { Storage.Refused(request.error); resolve(null); };
  });
};

// Puts the saved work back into the core; a part that the core refuses is left out.
Storage.Restore = async function () {
  await Storage.Open();
  const work = await Storage.Read();
  if (!work) return;
  const core = GlemPage.Core;
  for (const kind of Storage.Kinds)
    if (work[kind] && work[kind].Text) core.restoreObject(GlemPage.Kinds[kind].Id, work[kind].Text, work[kind].Name);
};

Storage.WriteNow = function () {
  clearTimeout(Storage.Timer);
  Storage.Timer = 0;
  if (!Storage.Database) return;
  const core = GlemPage.Core;
  const work = {};
  for (const kind of Storage.Kinds)
    work[kind] = { Text: core.formatObject(GlemPage.Kinds[kind].Id), Name: core.fileName(GlemPage.Kinds[kind].Id) };
  try {
    const transaction = Storage.Database.transaction("work", "readwrite");
    transaction.objectStore("work").put(work, "current");
    transaction.onerror = () => Storage.Refused(transaction.error);
    transaction.onabort = () => Storage.Refused(transaction.error);
  } catch (error) {
    Storage.Refused(error);
  }
};

// A write a moment after the last of a run of changes.
Storage.Changed = function () {
  clearTimeout(Storage.Timer);
  Storage.Timer = setTimeout(Storage.WriteNow, 300);
};

document.addEventListener("visibilitychange", () => {
  if (document.visibilityState === "hidden" && Storage.Timer) Storage.WriteNow();
});
