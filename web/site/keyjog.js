// Jogging from the keyboard, beside the buttons: the arrow keys held on the main window move the peg as
// "Up", "Down", "Left" and "Right" do, and "," and "." (with "<" and ">" on the same keys, and "Б" and "Ю"
// there in the Russian layout) turn it as "<" and ">". Releasing the key stops the jog, and so does the page
// losing the keyboard or going out of sight, whose release would never come. Keys typed in a field, in a
// dialog, in a menu or in a panel beside the main window keep their own meaning.
"use strict";

const KeyJog = {
  Code: "", // the physical key that holds the jog now; "" when no key does
  Buttons: {
    ArrowUp: "UpButton", ArrowDown: "DownButton", ArrowLeft: "LeftButton", ArrowRight: "RightButton",
    ",": "ClockWiseButton", "<": "ClockWiseButton", "б": "ClockWiseButton", "Б": "ClockWiseButton",
    ".": "AntiClockWiseButton", ">": "AntiClockWiseButton", "ю": "AntiClockWiseButton", "Ю": "AntiClockWiseButton",
  },
};

// The jog button a key stands for, or "" for a key that does not jog.
KeyJog.ButtonOf = function (key) {
  return Object.prototype.hasOwnProperty.call(KeyJog.Buttons, key) ? KeyJog.Buttons[key] : "";
};

// Whether a key pressed with the focus on target belongs to the main window's scene and controls rather
// than to a field, a dialog, a menu or a panel that needs its keys.
KeyJog.OnMainWindow = function (target) {
  if (document.querySelector("dialog[open]") || document.querySelector(".menu.open")) return false;
  if (!target || target === document.body || target === document.documentElement || target === document) return true;
  if (!target.closest) return false;
  // An item of a menu that has closed keeps the focus, out of sight, until the user goes elsewhere; the
  // keys then belong to the main window again. A menu's title keeps its keys, as the desktop's menu bar does.
  if (target.closest(".menu-items")) return true;
  if (target.closest("dialog, #MainMenu, select, textarea, [contenteditable]")) return false;
  if (target.closest("input") && !/^(radio|checkbox|button)$/.test(target.type)) return false;
  return Boolean(target.closest("#Body"));
};

KeyJog.KeyDown = function (event) {
  const id = KeyJog.ButtonOf(event.key);
  if (!id || event.ctrlKey || event.altKey || event.metaKey || !KeyJog.OnMainWindow(event.target)) return;
  // A held key repeats its press; only the first one starts the jog, and none moves the focus or the page.
  event.preventDefault();
  if (event.repeat || MainForm.Held) return;
  KeyJog.Code = event.code || event.key;
  MainForm.StartJog(document.getElementById(id));
};

// The release stops the jog wherever the focus has gone meanwhile.
KeyJog.KeyUp = function (event) {
  if (!KeyJog.Code || (event.code || event.key) !== KeyJog.Code) return;
  KeyJog.Stop();
};

KeyJog.Stop = function () {
  if (!KeyJog.Code) return;
  KeyJog.Code = "";
  MainForm.StopJog();
};

KeyJog.Wire = function () {
  document.addEventListener("keydown", KeyJog.KeyDown);
  document.addEventListener("keyup", KeyJog.KeyUp);
  window.addEventListener("blur", KeyJog.Stop);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") KeyJog.Stop();
  });
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    KeyJog.Wire();
    return core;
  };
}
