// The main window, MainForm: the scene, the six jog buttons held with a mouse, a finger, a pen or a key, the
// two modes, the recognised class, "&Добавить" and the menus. While a jog button is held, the peg steps at the
// speed of "Скорость движения" by the clock, the first step at the press, the network classifies a reading every 10 ms, and the
// scene is drawn anew on every frame of the browser.
"use strict";

const MainForm = {
  MotionCommand: 0, // the command of the jog button now held; 0 at rest
  Held: null,       // that button
  LastTime: 0,      // the time of the last frame of the jog, in ms
  StepDebt: 0,      // milliseconds not yet turned into steps
  RecognizeDebt: 0, // milliseconds not yet turned into recognitions
  Background: 0xefefef, // the window's button-face colour, in which the scene is cleared
};

MainForm.Status = function (text) {
  document.getElementById("StatusLine").textContent = text;
};

MainForm.FormPaint = function () {
  const context = document.getElementById("PaintBox1").getContext("2d");
  GlemPage.Replay(context, GlemPage.Core.paintScene(MainForm.Background));
};

MainForm.ControlMode = function () {
  return document.getElementById("GripperModeButton").checked ? 1 : 0;
};

MainForm.StartJog = function (button) {
  if (MainForm.Held) return;
  MainForm.Held = button;
  button.classList.add("held");
  MainForm.MotionCommand = Number(button.dataset.command);
  MainForm.LastTime = performance.now();
  GlemPage.Core.jogStart(MainForm.LastTime, JogSpeed.StepsPerSecond);
  MainForm.StepDebt = 0;
  MainForm.RecognizeDebt = 0;
  requestAnimationFrame(MainForm.Tick);
};

MainForm.StopJog = function () {
  if (!MainForm.Held) return;
  // The step due at the press is made even for a click shorter than a frame.
  GlemPage.Core.stepPeg(MainForm.ControlMode(), MainForm.MotionCommand, GlemPage.Core.jogTakeDue(performance.now()));
  GlemPage.Core.jogStop();
  MainForm.FormPaint();
  MainForm.Held.classList.remove("held");
  MainForm.Held = null;
  MainForm.MotionCommand = 0;
};

// One frame of the jog: the steps and the recognitions of the time since the last frame, at most 50 ms of
// them, so that a tab that was hidden does not move the peg a long way at once.
MainForm.Tick = function (now) {
  if (!MainForm.Held) return;
  const core = GlemPage.Core;
  const elapsed = Math.min(50, Math.max(0, now - MainForm.LastTime));
  MainForm.LastTime = now;
  MainForm.RecognizeDebt += elapsed;
  const steps = core.jogTakeDue(now);
  core.stepPeg(MainForm.ControlMode(), MainForm.MotionCommand, steps);
  while (MainForm.RecognizeDebt >= 10) {
    MainForm.RecognizeDebt -= 10;
    const recognized = core.recognize();
    const name = core.className(recognized);
    if (name) document.getElementById("RecognizeLabel").textContent = name;
    Readings.Recognized(recognized);
  }
  MainForm.FormPaint();
  requestAnimationFrame(MainForm.Tick);
};

MainForm.WireJogButtons = function () {
  for (const button of document.querySelectorAll(".jog")) {
    button.addEventListener("pointerdown", (event) => {
      button.setPointerCapture(event.pointerId);
      MainForm.StartJog(button);
      event.preventDefault();
    });
    for (const end of ["pointerup", "pointercancel", "lostpointercapture"])
      button.addEventListener(end, MainForm.StopJog);
    // The keyboard holds a button with the space bar or Enter.
    button.addEventListener("keydown", (event) => {
      if ((event.key === " " || event.key === "Enter") && !event.repeat) {
        MainForm.StartJog(button);
        event.preventDefault();
      }
    });
    button.addEventListener("keyup", (event) => {
      if (event.key === " " || event.key === "Enter") MainForm.StopJog();
    });
    button.addEventListener("blur", MainForm.StopJog);
    button.addEventListener("contextmenu", (event) => event.preventDefault());
  }
};

MainForm.WireMenus = function () {
  const closeAll = () => document.querySelectorAll(".menu.open").forEach((menu) => menu.classList.remove("open"));
  for (const menu of document.querySelectorAll(".menu")) {
    menu.querySelector(".menu-title").addEventListener("click", (event) => {
      const open = menu.classList.contains("open");
      closeAll();
      if (!open) {
        menu.classList.add("open");
        menu.querySelector(".menu-items button").focus();
      }
      event.stopPropagation();
    });
  }
  document.addEventListener("click", closeAll);
  document.addEventListener("keydown", (event) => {
    if (event.key === "Escape") closeAll();
    // Alt and the underlined letter of a menu opens it, as on the desktop; up and down walk an open one.
    if (event.altKey && event.key.length === 1) {
      for (const menu of document.querySelectorAll(".menu")) {
        const letter = menu.querySelector(".menu-title u");
        if (letter && letter.textContent.toLowerCase() === event.key.toLowerCase()) {
          menu.querySelector(".menu-title").click();
          event.preventDefault();
          event.stopPropagation();
          return;
        }
      }
    }
    const open = document.querySelector(".menu.open");
    if (open && (event.key === "ArrowDown" || event.key === "ArrowUp")) {
      const items = [...open.querySelectorAll(".menu-items button")];
      const at = items.indexOf(document.activeElement);
      const next = (at + (event.key === "ArrowDown" ? 1 : items.length - 1)) % items.length;
      items[next].focus();
      event.preventDefault();
    }
  });
  const handlers = {
    FileNewItem: MainForm.FileNew, FileOpenItem: () => MainForm.Open("net"), FileSaveItem: () => MainForm.Save("net", false),
    FileSaveAsItem: () => MainForm.Save("net", true), N2: MainForm.N2Click, N11: MainForm.N11Click,
    N9: () => MainForm.Open("pattern"), N10: () => MainForm.Save("pattern", false), N12: () => MainForm.Save("pattern", true),
    N5: MainForm.N5Click, N6: () => MainForm.Save("config", true), N7: () => MainForm.Open("config"),
    LessonLinkItem: Lesson.Copy, ViewEvaluationItem: Evaluation.Show, ViewMapItem: DecisionMap.Show,
    ViewReadingsItem: Readings.Show, HelpAboutItem: Dialogs.About,
  };
  for (const [id, handler] of Object.entries(handlers))
    document.getElementById(id).addEventListener("click", () => { closeAll(); handler(); });
};

MainForm.FileNew = async function () {
  const hidden = await Dialogs.InputParm();
  if (hidden === null) return;
  if (GlemPage.Core.newNet(hidden) !== 0)
    Dialogs.Message(`Не удалось создать сеть из ${hidden} нейронов промежуточного слоя; прежняя сеть сохранена.`);
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

MainForm.Open = function (kind) {
  const input = document.getElementById("OpenInput");
  input.accept = GlemPage.Kinds[kind].Accept;
  input.value = "";
  input.onchange = async () => {
    if (!input.files.length) return;
    for (const message of await GlemPage.OpenFile(kind, input.files[0])) await Dialogs.Message(message);
    Evaluation.Refresh();
    DecisionMap.Refresh();
    Storage.Changed();
  };
  input.click();
};

// Saves under the object's own name, or under one the user gives when it has none or asAnother is set.
MainForm.Save = async function (kind, asAnother) {
  const core = GlemPage.Core;
  let name = GlemPage.BaseName(core.fileName(GlemPage.Kinds[kind].Id));
  if ((!name || asAnother) && GlemPage.HasSavePicker()) {
    const handle = await GlemPage.ChooseSaveFile(kind, name);
    if (!handle) return;
    name = handle.name;
  } else if (!name || asAnother) name = await Dialogs.SaveAs(name, GlemPage.Kinds[kind].Extension);
  if (!name) return;
  const message = GlemPage.SaveFile(kind, name);
  if (message) Dialogs.Message(message);
  Storage.Changed();
};

MainForm.N2Click = async function () {
  await Training.Run(() => { Evaluation.Refresh(); DecisionMap.Refresh(); Storage.Changed(); });
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

MainForm.N11Click = async function () {
  const count = await Dialogs.InputNumbElem();
  if (count !== null) GlemPage.Core.generate(count);
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

MainForm.N5Click = async function () {
  const core = GlemPage.Core;
  const spreadsNow = core.getSpreads();
  const current = [spreadsNow.get(0), spreadsNow.get(1), spreadsNow.get(2)];
  spreadsNow.delete();
  const spreads = await Dialogs.Config(current);
  if (spreads === null) return;
  if (spreads.some((value) => value === null)) {
    Dialogs.Message("Введите число больше 0");
    return;
  }
  core.setSpreads(spreads[0], spreads[1], spreads[2]);
  DecisionMap.Refresh();
  Storage.Changed();
};

MainForm.LearnButtonClick = async function () {
  const label = await Dialogs.Learn();
  if (label !== null) GlemPage.Core.addSample(label);
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

window.addEventListener("load", async () => {
  if (!GlemPage.HasSimd()) {
    document.getElementById("MainForm").hidden = true;
    document.getElementById("NoWasm").hidden = false;
    return;
  }
  await GlemPage.Start();
  await Storage.Restore();
  if (Object.keys(Lesson.Apply()).length) Storage.Changed();
  MainForm.WireJogButtons();
  MainForm.WireMenus();
  document.getElementById("LearnButton").addEventListener("click", MainForm.LearnButtonClick);
  Evaluation.Wire();
  DecisionMap.Wire();
  Readings.Wire();
  MainForm.FormPaint();
  document.body.dataset.ready = "true";
});
