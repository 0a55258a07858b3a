// The windows that open beside the main window as panels ("Выборка", "Справка"): each opens and closes
// from its menu item, is a region named by its caption, and is told when the work it shows changes.
"use strict";

const Panels = {
  Listeners: {}, // core call name -> functions called after it
  Open: {},      // panel id -> its element while open
};

// A vector of the core as an array, the vector freed.
Panels.Array = function (vector) {
  const values = new Array(vector.size());
  for (let i = 0; i < values.length; ++i) values[i] = vector.get(i);
  vector.delete();
  return values;
};

// Calls listener after every call of the core's function name, with its arguments and result.
Panels.After = function (name, listener) {
  (Panels.Listeners[name] = Panels.Listeners[name] || []).push(listener);
};

Panels.WatchCore = function (core) {
  for (const [name, listeners] of Object.entries(Panels.Listeners)) {
    const call = core[name];
    core[name] = function (...args) {
      const result = call.apply(this, args);
      for (const listener of listeners) listener(args, result);
      return result;
    };
  }
};

// Calls the listeners of the core's function name as a call of it would: for work that the page does in
// slices through other calls, once the work of one such call is done (a training pass: "learnPass").
Panels.Notify = function (name, args, result) {
  for (const listener of Panels.Listeners[name] || []) listener(args, result);
};

// The work the views show changed: the network, the set or the spreads.
Panels.OnWorkChange = function (listener) {
  for (const name of ["newNet", "newNetLayers", "setTrainingParams", "learnPass", "openFile", "restoreObject", "addSample", "generate", "setSpreads",
    "generateWith", "deleteSamples", "relabelSamples", "undoSamples", "redoSamples"])
    Panels.After(name, listener);
};

// Opens the panel id with its caption, building its inside with build(element); a second call closes it.
Panels.Toggle = function (id, caption, build, shown) {
  if (Panels.Open[id]) {
    Panels.Close(id);
    return null;
  }
  const panel = document.createElement("section");
  panel.id = id;
  panel.className = "panel";
  panel.setAttribute("aria-label", caption);
  panel.innerHTML = `<header><h2>${caption}</h2><button class="panel-close" aria-label="Закрыть: ${caption}">×</button></header>`;
  panel.querySelector(".panel-close").addEventListener("click", () => Panels.Close(id));
  document.getElementById("ViewPanels").appendChild(panel);
  Panels.Open[id] = panel;
  build(panel);
  if (shown) shown(panel);
  return panel;
};

Panels.Close = function (id) {
  const panel = Panels.Open[id];
  if (!panel) return;
  delete Panels.Open[id];
  panel.remove();
};

Panels.Register = function (id, menuItem, open) {
  const item = document.getElementById(menuItem);
  if (item) item.addEventListener("click", open);
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    Panels.WatchCore(core);
    return core;
  };
}
