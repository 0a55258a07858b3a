// How the scene is shown, chosen in "Вид": "Масштаб" 100, 150, 200 or 300 %, and "Контрастная сцена". The
// scene is drawn anew at the larger size from the same surface calls, each scene pixel a block of the
// scale's size and the lines as thick as the block (twice that, and the corner circles twice as wide, in
// high contrast, on a near-black ground with white, bright red and bright green), and the menu and the
// controls grow with it. The scene's geometry and its numbers never change with the look. Both choices are
// kept in the browser with the other preferences.
"use strict";

const SceneLook = {
  Scales: [100, 150, 200, 300],
  DefaultScale: 100,
  ScalePercent: 100,
  HighContrast: false,
  ScaleKey: "glem.scale",
  ContrastKey: "glem.highContrast",
  Width: 325,  // the scene's size at 100 %
  Height: 257,
  // The high-contrast colours; the scene's red and green keep their meaning.
  ContrastBackground: 0x101010,
  Shown: { 0xff0000: 0xff4040, 0x008000: 0x40ff40 },
};

// A stored scale: one the menu offers, or the default for a missing or damaged one ("200 %", "abc").
SceneLook.ScaleOf = function (stored) {
  const percent = /^\s*\d+\s*$/.test(String(stored)) ? Number(stored) : NaN;
  return SceneLook.Scales.includes(percent) ? percent : SceneLook.DefaultScale;
};

// A stored contrast choice: on only for a stored "true".
SceneLook.HighContrastOf = function (stored) {
  return String(stored).trim() === "true";
};

// The width of the scene's lines in canvas pixels.
SceneLook.LineWidth = function (percent, highContrast) {
  return Math.max(1, Math.round((percent / 100) * (highContrast ? 2 : 1)));
};

SceneLook.Color = function (value, highContrast) {
  const color = value >>> 0;
  const shown = highContrast && Object.prototype.hasOwnProperty.call(SceneLook.Shown, color) ? SceneLook.Shown[color] : color;
  return "#" + shown.toString(16).padStart(6, "0");
};

// Draws the scene's surface calls at a scale and line width above one pixel. A line's middle lies over the
// middle of its scene pixel's block, its first row on a whole pixel; square ends reach over the line's ends by
// half its width, so that the sides of a figure meet without a notch.
SceneLook.ScaledDraw = function (percent, highContrast) {
  const scale = percent / 100;
  const width = SceneLook.LineWidth(percent, highContrast);
  const place = (coordinate) => Math.floor(coordinate * scale + (scale - width) / 2 + 0.5) + width / 2;
  return {
    Width: width,
    Color: (value) => SceneLook.Color(value, highContrast),
    Line: (context, x, y, toX, toY) => {
      context.beginPath();
      context.moveTo(place(x), place(y));
      context.lineTo(place(toX), place(toY));
      context.stroke();
    },
    Ellipse: (context, x1, y1, x2, y2) => {
      // In high contrast a corner circle of the designed size would be a dot under the thick pen.
      if (highContrast) {
        const growX = Math.trunc((x2 - x1) / 2), growY = Math.trunc((y2 - y1) / 2);
        x1 -= growX; x2 += growX; y1 -= growY; y2 += growY;
      }
      const left = Math.floor(x1 * scale + 0.5), top = Math.floor(y1 * scale + 0.5);
      const right = Math.floor(x2 * scale + 0.5), bottom = Math.floor(y2 * scale + 0.5);
      const radiusX = Math.max(0, right - left - width) / 2, radiusY = Math.max(0, bottom - top - width) / 2;
      context.beginPath();
      context.ellipse(left + width / 2 + radiusX, top + width / 2 + radiusY, radiusX, radiusY, 0, 0, 2 * Math.PI);
      context.fill();
      context.stroke();
    },
  };
};

SceneLook.ReplayScaled = function (context, calls, percent, highContrast) {
  const draw = SceneLook.ScaledDraw(percent, highContrast);
  context.lineWidth = draw.Width;
  context.lineCap = "square";
  context.lineJoin = "miter";
  context.strokeStyle = draw.Color(0xffffff);
  context.fillStyle = draw.Color(0xffffff);
  GlemPage.ReplayWith(context, calls, draw);
};

// The scene in the chosen look; at 100 % without high contrast exactly as it was designed.
SceneLook.FormPaint = function () {
  const canvas = document.getElementById("PaintBox1");
  const context = canvas.getContext("2d");
  const background = SceneLook.HighContrast ? SceneLook.ContrastBackground : MainForm.Background;
  const calls = GlemPage.Core.paintScene(background);
  if (SceneLook.LineWidth(SceneLook.ScalePercent, SceneLook.HighContrast) === 1) GlemPage.Replay(context, calls);
  else SceneLook.ReplayScaled(context, calls, SceneLook.ScalePercent, SceneLook.HighContrast);
};

// Applies a look at once: the canvas at its new size, the menu and the controls grown with it.
SceneLook.Apply = function (percent, highContrast) {
  SceneLook.ScalePercent = SceneLook.ScaleOf(percent);
  SceneLook.HighContrast = highContrast === true;
  const factor = SceneLook.ScalePercent / 100;
  const canvas = document.getElementById("PaintBox1");
  canvas.width = Math.round(SceneLook.Width * factor);
  canvas.height = Math.round(SceneLook.Height * factor);
  canvas.style.width = canvas.width + "px";
  canvas.style.height = canvas.height + "px";
  for (const id of ["MainMenu", "Controls"]) document.getElementById(id).style.zoom = factor === 1 ? "" : String(factor);
  document.getElementById("MainForm").dataset.scale = String(SceneLook.ScalePercent);
  document.getElementById("MainForm").classList.toggle("high-contrast", SceneLook.HighContrast);
  for (const item of document.querySelectorAll("#ScaleItems button"))
    item.setAttribute("aria-checked", String(Number(item.dataset.scale) === SceneLook.ScalePercent));
  const contrast = document.getElementById("ViewContrastItem");
  if (contrast) contrast.setAttribute("aria-checked", String(SceneLook.HighContrast));
  MainForm.FormPaint();
};

SceneLook.Keep = function () {
  try {
    localStorage.setItem(SceneLook.ScaleKey, String(SceneLook.ScalePercent));
    localStorage.setItem(SceneLook.ContrastKey, String(SceneLook.HighContrast));
  } catch (error) {
    // Without storage the look holds until the page is closed.
  }
};

// The look chosen last time; the default where nothing, or nothing sound, is kept.
SceneLook.Kept = function () {
  try {
    return [SceneLook.ScaleOf(localStorage.getItem(SceneLook.ScaleKey)),
      SceneLook.HighContrastOf(localStorage.getItem(SceneLook.ContrastKey))];
  } catch (error) {
    return [SceneLook.DefaultScale, false];
  }
};

SceneLook.ScaleItemClick = function (percent) {
  SceneLook.Apply(percent, SceneLook.HighContrast);
  SceneLook.Keep();
};

SceneLook.ContrastItemClick = function () {
  SceneLook.Apply(SceneLook.ScalePercent, !SceneLook.HighContrast);
  SceneLook.Keep();
};

// "Масштаб" and "Контрастная сцена" after the views in "Вид", as on the desktop.
SceneLook.Build = function () {
  const before = document.getElementById("JogSpeedItems");
  if (!before || document.getElementById("ScaleItems")) return;
  const group = document.createElement("div");
  group.setAttribute("role", "group");
  group.id = "ScaleItems";
  group.setAttribute("aria-label", "Масштаб");
  group.innerHTML = '<span class="group-caption" aria-hidden="true">Масштаб</span>' + SceneLook.Scales.map((percent) =>
    `<button role="menuitemradio" aria-checked="false" data-scale="${percent}" id="ViewScale${percent}Item">${percent} %</button>`).join("");
  before.parentNode.insertBefore(group, before);
  const contrast = document.createElement("button");
  contrast.setAttribute("role", "menuitemcheckbox");
  contrast.setAttribute("aria-checked", "false");
  contrast.id = "ViewContrastItem";
  contrast.textContent = "Контрастная сцена";
  before.parentNode.insertBefore(contrast, before);
  for (const item of group.querySelectorAll("button"))
    item.addEventListener("click", () => SceneLook.ScaleItemClick(Number(item.dataset.scale)));
  contrast.addEventListener("click", SceneLook.ContrastItemClick);
};

MainForm.FormPaint = SceneLook.FormPaint;

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    SceneLook.Build();
    const [percent, highContrast] = SceneLook.Kept();
    SceneLook.Apply(percent, highContrast);
    return core;
  };
}
