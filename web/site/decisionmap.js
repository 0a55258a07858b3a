// DecisionMapForm, "Карта решений", as a panel under the scene: a plane of the force space coloured by the
// class the network gives, the two axes chosen among Fx, Fz and My over the range the sensor can produce with
// the current spreads, the third component fixed by the slider. The map is computed a few rows at a time
// between the browser's other work, so that the page stays responsive; the classes come from the core.
"use strict";

const DecisionMap = {
  Open: false,
  Size: 256,            // columns and rows
  RowsPerSlice: 16,     // rows computed before the page gets its turn again
  Generation: 0,        // counts the maps begun, so that a superseded one stops
  Colors: [[0x8c, 0x8c, 0x8c], [0x00, 0x72, 0xb2], [0x00, 0x9e, 0x73], [0xe6, 0x9f, 0x00], [0xcc, 0x79, 0xa7]],
  Names: ["Fx", "Fz", "My"],
};

DecisionMap.Show = function () {
  document.getElementById("DecisionMapForm").hidden = false;
  DecisionMap.Open = true;
  DecisionMap.PlaceSliderAtZero();
  DecisionMap.Refresh();
};

// The slider at the reading without force in the third component, where a map starts.
DecisionMap.PlaceSliderAtZero = function () {
  const range = GlemPage.Core.mapRange(DecisionMap.Axes()[2]);
  const low = range.get(0), high = range.get(1);
  range.delete();
  document.getElementById("FixedSlider").value = String(high > low ? Math.round(1000 * (0 - low) / (high - low)) : 0);
};

DecisionMap.Close = function () {
  document.getElementById("DecisionMapForm").hidden = true;
  DecisionMap.Open = false;
  ++DecisionMap.Generation;
};

DecisionMap.Axes = function () {
  const x = Number(document.getElementById("XAxisBox").value);
  let y = Number(document.getElementById("YAxisBox").value);
  if (y === x) y = (x + 1) % 3;
  return [x, y, 3 - x - y];
};

// Starts the map anew; the rows follow in slices. Resolves when the whole map is drawn or superseded.
DecisionMap.Refresh = function () {
  if (!DecisionMap.Open) return Promise.resolve(false);
  const core = GlemPage.Core;
  const generation = ++DecisionMap.Generation;
  const [x, y, third] = DecisionMap.Axes();
  const range = core.mapRange(third);
  const low = range.get(0), high = range.get(1);
  range.delete();
  const slider = document.getElementById("FixedSlider");
  const fixed = low + (high - low) * Number(slider.value) / 1000;
  const shown = Math.abs(fixed) < 0.0005 ? 0 : fixed; // no "-0.000"
  document.getElementById("FixedLabel").textContent = `${DecisionMap.Names[third]} = ${shown.toFixed(3)} о. е.`;
  const canvas = document.getElementById("MapCanvas");
  const context = canvas.getContext("2d");
  const size = DecisionMap.Size;
  const image = context.createImageData(size, size);
  const started = performance.now();
  return new Promise((resolve) => {
    let first = 0;
    const slice = () => {
      if (generation !== DecisionMap.Generation) return resolve(false);
      const count = Math.min(DecisionMap.RowsPerSlice, size - first);
      const classes = core.mapRows(x, y, fixed, size, first, count);
      if (classes.size() === 0) {
        classes.delete();
        document.getElementById("MapState").textContent = "Нет сети, пригодной для распознавания";
        return resolve(false);
      }
      for (let r = 0; r < count; ++r)
        for (let column = 0; column < size; ++column) {
          const color = DecisionMap.Colors[classes.get(r * size + column)] || [0x40, 0x40, 0x40];
          // Row 0 holds the lowest value and is drawn at the bottom.
          const at = 4 * ((size - 1 - (first + r)) * size + column);
          image.data[at] = color[0]; image.data[at + 1] = color[1]; image.data[at + 2] = color[2]; image.data[at + 3] = 255;
        }
      classes.delete();
      first += count;
      if (first < size) return setTimeout(slice, 0);
      context.putImageData(image, 0, 0);
      document.getElementById("MapState").textContent =
        `${DecisionMap.Names[x]} по горизонтали, ${DecisionMap.Names[y]} по вертикали; ${size} × ${size} точек за ${Math.round(performance.now() - started)} мс`;
      canvas.dataset.drawn = String(generation);
      resolve(true);
    };
    slice();
  });
};

DecisionMap.Wire = function () {
  for (const id of ["XAxisBox", "YAxisBox"])
    document.getElementById(id).addEventListener("input", () => { DecisionMap.PlaceSliderAtZero(); DecisionMap.Refresh(); });
  document.getElementById("FixedSlider").addEventListener("input", DecisionMap.Refresh);
  document.getElementById("DecisionMapClose").addEventListener("click", DecisionMap.Close);
};
