// The window "Карта решений" (TDecisionMapForm) as a panel: the class the current network gives over a
// plane of the force space, 256 × 256 points, with the samples of the set. The core computes the map a
// slice of rows at a time, each slice well inside 50 ms, and the page yields between slices, so that the
// jog buttons keep working while it grows; the classes are the same bits as one pass would give.
"use strict";

const DecisionMapForm = {
  Id: "DecisionMapForm",
  Caption: "Карта решений",
  Size: 256,
  SliceBudgetMs: 25, // a slice stops starting new rows after this long
  MaxDrawnPoints: 2000,
  Axes: ["Fx", "Fz", "My"],
  Plane: null,       // what setMapPlane gave: ranges, fixed value, slider bounds
  Computing: false,
  Pending: false,    // the work changed while a map was computed: another follows
  NextRow: 0,
  Started: 0,
  LastMs: 0,         // how long the last whole map took, from its start to its last row
  LongestSliceMs: 0, // the longest slice of the last map
  Done: 0,           // maps finished, for the page's tests
  Result: 0,         // the result code of the last slice
};

DecisionMapForm.Build = function (panel) {
  const options = DecisionMapForm.Axes.map((name, i) => `<option value="${i}">${name}</option>`).join("");
  const legend = [0, 1, 2, 3, 4].map((k) =>
    `<li><span class="swatch" style="background:${Panels.Css(Panels.ClassTint(k))}"></span>${Dialogs.Escape(GlemPage.Core.className(k))}</li>`).join("");
  panel.insertAdjacentHTML("beforeend", `
    <div class="map-controls">
      <label>По горизонтали <select id="XAxisBox">${options}</select></label>
      <label>По вертикали <select id="YAxisBox">${options}</select></label>
    </div>
    <label class="map-fixed"><span id="FixedLabel"></span> <input type="range" id="FixedSlider" aria-label="Третья составляющая"></label>
    <canvas id="MapCanvas" width="256" height="256" role="img" aria-label="Классы, которые сеть даёт на плоскости"></canvas>
    <p id="MapState" role="status" aria-live="polite"></p>
    <ul class="legend">${legend}</ul>`);
  panel.querySelector("#XAxisBox").value = "0";
  panel.querySelector("#YAxisBox").value = "1";
  // The two axes stay different: the other box takes the axis that this one left.
  const x = panel.querySelector("#XAxisBox"), y = panel.querySelector("#YAxisBox");
  const axisChange = (box, other, side) => () => {
    if (box.value === other.value) other.value = String(DecisionMapForm.PreviousAxes[side]);
    DecisionMapForm.Refresh(0);
  };
  x.addEventListener("change", axisChange(x, y, 0));
  y.addEventListener("change", axisChange(y, x, 1));
  panel.querySelector("#FixedSlider").addEventListener("input", () => DecisionMapForm.Refresh());
  DecisionMapForm.PreviousAxes = [0, 1];
};

DecisionMapForm.ThirdAxis = function (panel) {
  return 3 - Number(panel.querySelector("#XAxisBox").value) - Number(panel.querySelector("#YAxisBox").value);
};

DecisionMapForm.Open = function () {
  Panels.Toggle(DecisionMapForm.Id, DecisionMapForm.Caption, DecisionMapForm.Build, () => DecisionMapForm.Refresh(0));
};

// The network, the set or the spreads changed, or the plane did: the map is computed anew (after the one
// under way, if any). position: the slider's position to take, or the slider's own.
DecisionMapForm.Refresh = function (position) {
  const panel = Panels.Open[DecisionMapForm.Id];
  if (!panel) return;
  if (DecisionMapForm.Computing) {
    DecisionMapForm.Pending = true;
    return;
  }
  const core = GlemPage.Core;
  const xAxis = Number(panel.querySelector("#XAxisBox").value), yAxis = Number(panel.querySelector("#YAxisBox").value);
  DecisionMapForm.PreviousAxes = [xAxis, yAxis];
  const slider = panel.querySelector("#FixedSlider");
  const plane = Panels.Array(core.setMapPlane(xAxis, yAxis, position === undefined ? Number(slider.value) : position));
  if (!plane.length) return;
  DecisionMapForm.Plane = plane;
  slider.min = String(plane[5]);
  slider.max = String(plane[6]);
  slider.value = String(plane[7]);
  panel.querySelector("#FixedLabel").textContent = `${DecisionMapForm.Axes[DecisionMapForm.ThirdAxis(panel)]} = ${plane[4].toFixed(3)} о. е.`;
  DecisionMapForm.Computing = true;
  DecisionMapForm.NextRow = 0;
  DecisionMapForm.LongestSliceMs = 0;
  DecisionMapForm.Started = performance.now();
  panel.querySelector("#MapState").textContent = "Карта строится...";
  DecisionMapForm.Yield();
};

// The next slice after the browser has handled what waits: input, frames, timers.
DecisionMapForm.Channel = null;
DecisionMapForm.Yield = function () {
  if (!DecisionMapForm.Channel) {
    DecisionMapForm.Channel = new MessageChannel();
    DecisionMapForm.Channel.port1.onmessage = DecisionMapForm.Slice;
  }
  DecisionMapForm.Channel.port2.postMessage(0);
};

// Rows until the budget is spent, a few at a time.
DecisionMapForm.Slice = function () {
  const core = GlemPage.Core;
  const start = performance.now();
  let result = 0;
  while (DecisionMapForm.NextRow < DecisionMapForm.Size && performance.now() - start < DecisionMapForm.SliceBudgetMs) {
    const count = Math.min(4, DecisionMapForm.Size - DecisionMapForm.NextRow);
    result = core.computeMapRows(DecisionMapForm.NextRow, count);
    if (result !== 0) break;
    DecisionMapForm.NextRow += count;
  }
  DecisionMapForm.LongestSliceMs = Math.max(DecisionMapForm.LongestSliceMs, performance.now() - start);
  DecisionMapForm.Result = result;
  if (result === 0 && DecisionMapForm.NextRow < DecisionMapForm.Size) {
    DecisionMapForm.Yield();
    return;
  }
  DecisionMapForm.Computing = false;
  DecisionMapForm.LastMs = performance.now() - DecisionMapForm.Started;
  DecisionMapForm.Show(result);
  ++DecisionMapForm.Done;
  if (DecisionMapForm.Pending) {
    DecisionMapForm.Pending = false;
    DecisionMapForm.Refresh();
  }
};

// The computed map in the classes' tints, row 0 at the bottom, and the samples on it in their colours.
DecisionMapForm.Show = function (result) {
  const panel = Panels.Open[DecisionMapForm.Id];
  if (!panel) return;
  const core = GlemPage.Core;
  const canvas = panel.querySelector("#MapCanvas");
  const context = canvas.getContext("2d");
  const size = DecisionMapForm.Size;
  if (result !== 0) {
    context.fillStyle = "#ffffff";
    context.fillRect(0, 0, size, size);
    panel.querySelector("#MapState").textContent = result === 100 ? "Нет сети, пригодной для распознавания" : "Карту построить нельзя";
    return;
  }
  const classes = core.mapView();
  const tints = [0, 1, 2, 3, 4].map((k) => Panels.ClassTint(k));
  const other = Panels.ClassTint(-1);
  const image = context.createImageData(size, size);
  for (let row = 0; row < size; ++row)
    for (let column = 0; column < size; ++column) {
      const c = classes[row * size + column];
      const color = c < 5 ? tints[c] : other;
      const at = ((size - 1 - row) * size + column) * 4;
      image.data[at] = (color >> 16) & 255;
      image.data[at + 1] = (color >> 8) & 255;
      image.data[at + 2] = color & 255;
      image.data[at + 3] = 255;
    }
  context.putImageData(image, 0, 0);
  DecisionMapForm.DrawSamples(panel, context);
  panel.querySelector("#MapState").textContent = `Карта ${size} × ${size} построена за ${Math.round(DecisionMapForm.LastMs)} мс`;
};

// At most MaxDrawnPoints samples, every n-th, each a dot in its label's colour where it falls on the plane.
DecisionMapForm.DrawSamples = function (panel, context) {
  const plane = DecisionMapForm.Plane;
  const samples = Panels.Array(GlemPage.Core.patternSamples());
  const count = samples.length / 4;
  const stride = Math.floor(count / DecisionMapForm.MaxDrawnPoints) + 1;
  const xAxis = DecisionMapForm.PreviousAxes[0], yAxis = DecisionMapForm.PreviousAxes[1];
  const size = DecisionMapForm.Size;
  for (let i = 0; i < count; i += stride) {
    const label = samples[4 * i];
    const x = (samples[4 * i + 1 + xAxis] - plane[0]) / (plane[1] - plane[0]) * (size - 1);
    const y = (size - 1) - (samples[4 * i + 1 + yAxis] - plane[2]) / (plane[3] - plane[2]) * (size - 1);
    context.fillStyle = Panels.Css(Panels.ClassColor(label));
    context.strokeStyle = "#202020";
    context.beginPath();
    context.arc(x, y, 2.5, 0, 2 * Math.PI);
    context.fill();
    context.stroke();
  }
};

Panels.Register(DecisionMapForm.Id, "ViewMapItem", DecisionMapForm.Open);
Panels.OnWorkChange(() => DecisionMapForm.Refresh());
