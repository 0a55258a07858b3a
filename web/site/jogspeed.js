// The speed of the jog, "Скорость движения" in "&Вид": steps per second, 64 unless chosen, kept in the
// browser's local storage (and 64 where it refuses), as the control mode chosen under "Режимы" is; and "Исходное положение", which puts the peg back at its start pose.
"use strict";

const JogSpeed = {
  Speeds: [16, 32, 64, 128, 256, 1000],
  Default: 64, // the rate of the desktop the program was first made for, whose timers ticked 64 times a second
  StepsPerSecond: 64,
  Key: "glem.jogSpeed",
  ModeKey: "glem.controlMode",
};

// The control mode chosen last comes back: "1" the gripper's, anything else X-Y.
JogSpeed.KeepMode = function () {
  const gripper = document.getElementById("GripperModeButton");
  const xy = document.getElementById("XYModeButton");
  if (!gripper || !xy) return;
  try {
    if (localStorage.getItem(JogSpeed.ModeKey) === "1") gripper.checked = true;
  } catch (error) {
    // Without storage the page starts in the X-Y mode.
  }
  for (const button of [xy, gripper])
    button.addEventListener("change", () => {
      try {
        localStorage.setItem(JogSpeed.ModeKey, button === gripper ? "1" : "0");
      } catch (error) {
        // The mode holds until the page is closed.
      }
    });
};

// The kept speed; a missing or damaged one gives the default.
JogSpeed.Kept = function () {
  try {
    return JogSpeed.Offered(Number(localStorage.getItem(JogSpeed.Key)));
  } catch (error) {
    return JogSpeed.Default;
  }
};

// The desktop's captions: "32 шага", "64 шага", and "шагов" for the others.
JogSpeed.Caption = function (speed) {
  const word = speed === 32 || speed === 64 ? "шага" : "шагов";
  return `${speed} ${word} в секунду${speed === JogSpeed.Default ? " (по умолчанию)" : ""}`;
};

// The speed itself when the menu offers it, the default for any other (a damaged preference, a link).
JogSpeed.Offered = function (speed) {
  return JogSpeed.Speeds.includes(speed) ? speed : JogSpeed.Default;
};

JogSpeed.Set = function (speed, keep) {
  JogSpeed.StepsPerSecond = JogSpeed.Offered(speed);
  for (const item of document.querySelectorAll("#JogSpeedItems button"))
    item.setAttribute("aria-checked", String(Number(item.dataset.speed) === JogSpeed.StepsPerSecond));
  if (keep) {
    try {
      localStorage.setItem(JogSpeed.Key, String(JogSpeed.StepsPerSecond));
    } catch (error) {
      // Without storage the speed holds until the page is closed.
    }
  }
};

JogSpeed.HomePoseItemClick = function () {
  MainForm.StopJog();
  GlemPage.Core.homePose();
  MainForm.FormPaint();
};

JogSpeed.Build = function () {
  const group = document.getElementById("JogSpeedItems");
  if (!group) return;
  group.innerHTML = JogSpeed.Speeds.map((speed) =>
    `<button role="menuitemradio" aria-checked="false" data-speed="${speed}" id="JogSpeed${speed}Item">${JogSpeed.Caption(speed)}</button>`).join("");
  for (const item of group.querySelectorAll("button"))
    item.addEventListener("click", () => JogSpeed.Set(Number(item.dataset.speed), true));
  document.getElementById("HomePoseItem").addEventListener("click", JogSpeed.HomePoseItemClick);
  document.addEventListener("keydown", (event) => {
    if (event.key === "Home" && !event.target.closest("input, select, textarea, dialog")) {
      JogSpeed.HomePoseItemClick();
      event.preventDefault();
    }
  });
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    JogSpeed.Build();
    JogSpeed.Set(JogSpeed.Kept(), false);
    JogSpeed.KeepMode();
    return core;
  };
}
