// The samples selected in "Выборка" marked on "Карта решений", as the desktop marks them: a square in black
// over white around each, which stands out on every class's colour. The marks lie on a canvas of their own
// over the map, so that a change of the selection never computes the map again. SampleSetForm.SelectedSamples()
// gives the selection, and SampleSetForm.SelectSamples(places) sets it from another view (a cell of the
// confusion matrix); the marks follow both. The selection ends when "Выборка" closes, as the marks do on
// the desktop when its window hides.
"use strict";

const MapMarks = {
  Half: 6,          // half the square's side, in map pixels
  MaxDrawn: 4000,   // marks drawn at most; of more, every so many
  Canvas: null,     // the canvas over the map
};

// The places of the selected samples in the set, ascending.
SampleSetForm.SelectedSamples = function () {
  const count = GlemPage.Core.sampleCount();
  return [...SampleSetForm.Selected].filter((place) => place >= 0 && place < count).sort((a, b) => a - b);
};

// Selects the samples at the places (whole numbers within the set; others are left out), in "Выборка" too
// when it is open, and marks them on the map.
SampleSetForm.SelectSamples = function (places) {
  const count = GlemPage.Core.sampleCount();
  SampleSetForm.Selected.clear();
  for (const place of places || [])
    if (Number.isInteger(place) && place >= 0 && place < count) SampleSetForm.Selected.add(place);
  SampleSetForm.Refresh();
  MapMarks.Draw();
};

// Where a value of the map's plane lies on its canvas: each of the map's points is the middle of its cell.
MapMarks.Pixel = function (value, low, high, size, pixels) {
  const half = size > 1 ? (high - low) / (size - 1) / 2 : 0;
  const span = high - low + 2 * half;
  return span > 0 ? ((value - (low - half)) / span) * pixels : pixels / 2;
};

MapMarks.Place = function () {
  const map = document.getElementById("MapCanvas");
  if (!MapMarks.Canvas) {
    MapMarks.Canvas = document.createElement("canvas");
    MapMarks.Canvas.id = "MapMarksCanvas";
    MapMarks.Canvas.setAttribute("aria-hidden", "true");
    map.insertAdjacentElement("afterend", MapMarks.Canvas);
  }
  const canvas = MapMarks.Canvas;
  canvas.width = map.width;
  canvas.height = map.height;
  canvas.style.left = map.offsetLeft + map.clientLeft + "px";
  canvas.style.top = map.offsetTop + map.clientTop + "px";
  canvas.style.width = map.clientWidth + "px";
  canvas.style.height = map.clientHeight + "px";
  return canvas;
};

MapMarks.Draw = function () {
  if (!DecisionMap.Open) {
    if (MapMarks.Canvas) MapMarks.Canvas.getContext("2d").clearRect(0, 0, MapMarks.Canvas.width, MapMarks.Canvas.height);
    return;
  }
  const core = GlemPage.Core;
  const canvas = MapMarks.Place();
  const context = canvas.getContext("2d");
  context.clearRect(0, 0, canvas.width, canvas.height);
  const selected = SampleSetForm.SelectedSamples();
  canvas.dataset.marks = String(selected.length);
  if (!selected.length) return;
  const [x, y] = DecisionMap.Axes();
  const ranges = [x, y].map((axis) => Panels.Array(core.mapRange(axis)));
  const places = new core.IntVector();
  const stride = Math.floor(selected.length / MapMarks.MaxDrawn) + 1;
  for (let i = 0; i < selected.length; i += stride) places.push_back(selected[i]);
  const readings = Panels.Array(core.sampleReadings(places));
  places.delete();
  const size = DecisionMap.Size;
  const half = MapMarks.Half;
  for (const [color, width] of [["#ffffff", 3.5], ["#000000", 1.5]]) {
    context.strokeStyle = color;
    context.lineWidth = width;
    for (let i = 0; i < readings.length; i += 3) {
      const px = MapMarks.Pixel(readings[i + x], ranges[0][0], ranges[0][1], size, canvas.width);
      const py = canvas.height - MapMarks.Pixel(readings[i + y], ranges[1][0], ranges[1][1], size, canvas.height);
      context.strokeRect(px - half, py - half, 2 * half, 2 * half);
    }
  }
};

{
  // The marks follow the map (its axes, its range), the rows chosen and every change of the set.
  const refresh = DecisionMap.Refresh;
  DecisionMap.Refresh = function () {
    const done = refresh.apply(this, arguments);
    MapMarks.Draw();
    done.then(() => MapMarks.Draw());
    return done;
  };
  const close = DecisionMap.Close;
  DecisionMap.Close = function () {
    close.apply(this, arguments);
    MapMarks.Draw();
  };
  const toggle = SampleSetForm.Toggle;
  SampleSetForm.Toggle = function (row) {
    toggle.call(this, row);
    MapMarks.Draw();
  };
  const edited = SampleSetForm.Edited;
  SampleSetForm.Edited = function () {
    edited.call(this);
    MapMarks.Draw();
  };
  // A selection made in another view stays when "Выборка" opens.
  const build = SampleSetForm.Build;
  SampleSetForm.Build = function (panel) {
    const kept = [...SampleSetForm.Selected];
    build.call(this, panel);
    for (const place of kept) SampleSetForm.Selected.add(place);
  };
  const closePanel = Panels.Close;
  Panels.Close = function (id) {
    closePanel.call(this, id);
    if (id === SampleSetForm.Id) {
      SampleSetForm.Selected.clear();
      MapMarks.Draw();
    }
  };
  Panels.OnWorkChange(() => MapMarks.Draw());
}
