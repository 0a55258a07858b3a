// TNetworkViewForm, "Устройство сети" in "&Вид", as a panel: every drawn neuron of the current network as a
// square with a small map of its output over a plane of the force space (the axes and the slider of the
// third component as in "Карта решений"), every weight between drawn neurons as a line, blue when positive
// and orange when negative, the wider the larger. A layer of more than 32 neurons shows the 32 whose
// outgoing weights are largest and says how many are left out. A neuron clicked (or chosen with the arrow
// keys) shows its map large with its weights; while a jog button is held, the current reading's outputs are
// written beside the neurons. The core chooses the neurons and computes every map, a few rows at a time
// between the page's other work, so that the page never waits long; the picture is drawn anew after every
// training pass and whenever the network, its parameters or the spreads change.
"use strict";

const NetworkView = {
  Id: "NetworkViewForm",
  Caption: "Устройство сети",
  SliceMs: 12,       // the longest the maps' rows run before the page gets its turn again
  Generation: 0,     // counts the pictures begun, so that a superseded one stops
  Picture: null,     // { Size, LayersLeftOut, Layers: [{ Layer, NeuronCount, Neurons, Weights: [[from, to, value]] }], Maps }
  Chosen: null,      // { Layer, Neuron }: places in the picture, or null
  Activations: null, // the drawn neurons' outputs for the current reading, per drawn layer, or null
  Next: null,        // a picture whose maps are being computed while the one before stays on display
  Pending: 0,        // a frame asked for to draw the activations
  Positive: "#1f6fc0",
  Negative: "#e66a0a",
  Positives: [0x1f, 0x6f, 0xc0],
  Negatives: [0xe6, 0x6a, 0x0a],
  Names: ["Fx", "Fz", "My"],
  // The picture's room: around the columns, for the captions, the squares' side at most and at least, the
  // gap between two squares as a share of the side, the widest line.
  Margin: 12, CaptionHeight: 18, LargestSide: 44, SmallestSide: 8, GapShare: 0.3, WidestLine: 6,
  LargeMapPixels: 256,
};

NetworkView.Panel = function () {
  return Panels.Open[NetworkView.Id] || null;
};

NetworkView.Build = function (panel) {
  panel.insertAdjacentHTML("beforeend", `
    <div class="net-plane">
      <label title="Составляющая показания по горизонтали карт нейронов">По <u>г</u>оризонтали: <select id="NetXAxisBox"><option value="0" selected>Fx</option><option value="1">Fz</option><option value="2">My</option></select></label>
      <label title="Составляющая показания по вертикали карт нейронов">По <u>в</u>ертикали: <select id="NetYAxisBox"><option value="0">Fx</option><option value="1" selected>Fz</option><option value="2">My</option></select></label>
      <label><span id="NetFixedLabel" title="Значение третьей составляющей, при котором построены карты">My = 0.000 о. е.</span>
        <input type="range" id="NetFixedSlider" min="0" max="1000" value="500" aria-label="Задаёт третью составляющую показания" title="Задаёт третью составляющую показания"></label>
    </div>
    <canvas id="NetView" width="460" height="420" tabindex="0" role="img"
      aria-label="Нейроны сети по слоям с картами их выходов; линии — веса: синие положительные, оранжевые отрицательные, чем толще, тем больше. Щелчок по нейрону показывает его карту крупно"
      title="Нейроны сети по слоям с картами их выходов; линии — веса: синие положительные, оранжевые отрицательные, чем толще, тем больше. Щелчок по нейрону показывает его карту крупно"></canvas>
    <div id="NetStatusLabel" role="status" title="Размеры сети и карт"></div>
    <fieldset class="net-chosen"><legend>Выбранный нейрон</legend>
      <div id="ChosenLabel" aria-live="polite">Щёлкните по нейрону, чтобы увидеть его карту и веса</div>
      <canvas id="ChosenMap" width="${NetworkView.LargeMapPixels}" height="${NetworkView.LargeMapPixels}" role="img" hidden
        aria-label="Карта выхода выбранного нейрона: синий — выход больше нуля, оранжевый — меньше"
        title="Карта выхода выбранного нейрона: синий — выход больше нуля, оранжевый — меньше"></canvas>
      <pre id="WeightsText" tabindex="0" aria-label="Веса выбранного нейрона: входные и выходные, к показанным нейронам"
        title="Веса выбранного нейрона: входные и выходные, к показанным нейронам"></pre>
    </fieldset>`);
  for (const id of ["NetXAxisBox", "NetYAxisBox"])
    panel.querySelector("#" + id).addEventListener("input", () => { NetworkView.PlaceSliderAtZero(); NetworkView.Refresh(); });
  panel.querySelector("#NetFixedSlider").addEventListener("input", NetworkView.Refresh);
  const canvas = panel.querySelector("#NetView");
  canvas.addEventListener("click", NetworkView.NetViewClick);
  canvas.addEventListener("keydown", NetworkView.NetViewKey);
  // A panel opened anew starts from its own picture, not one of an earlier showing.
  NetworkView.Picture = null;
  NetworkView.Next = null;
  NetworkView.Chosen = null;
  NetworkView.PlaceSliderAtZero();
};

NetworkView.Open = function () {
  Panels.Toggle(NetworkView.Id, NetworkView.Caption, NetworkView.Build, NetworkView.Refresh);
  if (!NetworkView.Panel()) ++NetworkView.Generation;
};

NetworkView.Axes = function () {
  const panel = NetworkView.Panel();
  const x = Number(panel.querySelector("#NetXAxisBox").value);
  let y = Number(panel.querySelector("#NetYAxisBox").value);
  if (y === x) y = (x + 1) % 3;
  return [x, y, 3 - x - y];
};

NetworkView.Range = function (axis) {
  const range = GlemPage.Core.mapRange(axis);
  const bounds = [range.get(0), range.get(1)];
  range.delete();
  return bounds;
};

// The slider at the reading without force in the third component, where the maps start.
NetworkView.PlaceSliderAtZero = function () {
  const [low, high] = NetworkView.Range(NetworkView.Axes()[2]);
  NetworkView.Panel().querySelector("#NetFixedSlider").value = String(high > low ? Math.round(1000 * (0 - low) / (high - low)) : 0);
};

// The plane as the core's calls take it: the two axes and the third component's value.
NetworkView.Plane = function () {
  const [x, y, third] = NetworkView.Axes();
  const [low, high] = NetworkView.Range(third);
  const fixed = low + (high - low) * Number(NetworkView.Panel().querySelector("#NetFixedSlider").value) / 1000;
  return { X: x, Y: y, Third: third, Fixed: fixed };
};

// The core's drawn layers: the flat numbers of networkSelection as layers.
NetworkView.ReadSelection = function () {
  const n = Panels.Array(GlemPage.Core.networkSelection());
  const picture = { Size: n[0], LayersLeftOut: n[1], Layers: [] };
  let at = 3;
  for (let l = 0; l < n[2]; ++l) {
    const layer = { Layer: n[at], NeuronCount: n[at + 1], Neurons: n.slice(at + 3, at + 3 + n[at + 2]), Weights: [] };
    at += 3 + n[at + 2];
    const weights = n[at++];
    for (let w = 0; w < weights; ++w, at += 3) layer.Weights.push([n[at], n[at + 1], n[at + 2]]);
    picture.Layers.push(layer);
  }
  picture.Maps = picture.Layers.map((layer) => (layer.Layer > 0 && picture.Size ? layer.Neurons.map(() => new Float32Array(picture.Size * picture.Size)) : []));
  return picture;
};

// Computes rows of maps (chosen: the chosen neuron's, else the drawn ones') into maps until the slice's
// time is spent; the next row to compute, or -1 when the core refused.
NetworkView.MapSlice = function (chosen, plane, size, maps, first) {
  const started = performance.now();
  let row = first;
  while (row < size && (row === first || performance.now() - started < NetworkView.SliceMs)) {
    const values = GlemPage.Core.neuronMapRows(chosen, plane.X, plane.Y, plane.Fixed, row, 1);
    const expected = maps.reduce((sum, layer) => sum + layer.length, 0) * size;
    if (values.length !== expected || expected === 0) return -1;
    let at = 0;
    for (const layer of maps)
      for (const map of layer) {
        map.set(values.subarray(at, at + size), row * size);
        at += size;
      }
    ++row;
  }
  return row;
};

// Starts the picture anew; the maps follow in slices. Resolves when all is drawn or superseded.
NetworkView.Refresh = function () {
  const panel = NetworkView.Panel();
  if (!panel) return Promise.resolve(false);
  const generation = ++NetworkView.Generation;
  const plane = NetworkView.Plane();
  const shown = Math.abs(plane.Fixed) < 0.0005 ? 0 : plane.Fixed;
  panel.querySelector("#NetFixedLabel").textContent = NetworkTexts.Arg("%1 = %2 о. е.", NetworkView.Names[plane.Third], shown.toFixed(3));
  const picture = NetworkView.ReadSelection();
  NetworkView.Activations = null;
  // The picture on display stays until the new one's maps are done, so that training does not make it
  // flicker; a first picture, or one of no maps, shows at once.
  const old = NetworkView.Picture;
  const keepOld = Boolean(old && old.Ready && old.Layers.length && picture.Layers.length && picture.Size);
  NetworkView.Next = keepOld ? picture : null;
  if (!keepOld) NetworkView.Swap(picture);
  const status = panel.querySelector("#NetStatusLabel");
  const canvas = panel.querySelector("#NetView");
  delete canvas.dataset.drawn;
  if (!picture.Layers.length) {
    status.textContent = "";
    NetworkView.Draw();
    NetworkView.ShowChosen(generation, plane);
    return Promise.resolve(false);
  }
  const shape = GlemPage.Core.netShapeText("");
  status.textContent = picture.Size ? NetworkTexts.Arg("Сеть %1; карты %2 × %2 точек", shape, picture.Size)
    : NetworkTexts.Arg("Сеть %1; карты не строятся: сеть слишком велика", shape);
  NetworkView.Draw();
  const started = performance.now();
  return new Promise((resolve) => {
    let row = 0;
    const slice = () => {
      if (generation !== NetworkView.Generation) return resolve(false);
      if (picture.Size) row = NetworkView.MapSlice(false, plane, picture.Size, picture.Maps.slice(1), row);
      if (row >= 0 && row < picture.Size) return setTimeout(slice, 0);
      picture.Ready = row >= 0;
      NetworkView.Next = null;
      NetworkView.Swap(picture);
      NetworkView.Draw();
      canvas.dataset.drawn = String(generation);
      canvas.dataset.milliseconds = String(Math.round(performance.now() - started));
      NetworkView.ShowChosen(generation, plane).then(() => resolve(true));
    };
    slice();
  });
};

// Puts the picture on display; the chosen neuron stays chosen when the picture draws it too.
NetworkView.Swap = function (picture) {
  const old = NetworkView.Picture;
  const chosen = NetworkView.Chosen && old ? old.Layers[NetworkView.Chosen.Layer] : null;
  const neuron = chosen ? chosen.Neurons[NetworkView.Chosen.Neuron] : -1;
  NetworkView.Picture = picture;
  NetworkView.Chosen = null;
  if (chosen)
    picture.Layers.forEach((layer, l) => {
      const n = layer.Neurons.indexOf(neuron);
      if (layer.Layer === chosen.Layer && n >= 0) NetworkView.Chosen = { Layer: l, Neuron: n };
    });
};

// The output that takes a map's full colour: the activation's own bound.
NetworkView.OutputRange = function () {
  return GlemPage.Core.activationKind() === 1 ? 1.0 : 0.5;
};

// A map of size × size outputs as an image, row 0 at the bottom, each tinted from white towards its sign's
// colour by its magnitude against the range; a NaN output grey, as it has no sign.
NetworkView.MapImage = function (values, size, range) {
  const image = new ImageData(size, size);
  for (let row = 0; row < size; ++row)
    for (let column = 0; column < size; ++column) {
      const value = values[row * size + column];
      const at = 4 * ((size - 1 - row) * size + column);
      let rgb = [0x80, 0x80, 0x80];
      if (!Number.isNaN(value)) {
        const share = Math.min(1, Math.abs(value) / range);
        const color = value >= 0 ? NetworkView.Positives : NetworkView.Negatives;
        rgb = color.map((channel) => Math.round(255 * (1 - share) + share * channel));
      }
      image.data[at] = rgb[0]; image.data[at + 1] = rgb[1]; image.data[at + 2] = rgb[2]; image.data[at + 3] = 255;
    }
  const canvas = document.createElement("canvas");
  canvas.width = size;
  canvas.height = size;
  canvas.getContext("2d").putImageData(image, 0, 0);
  return canvas;
};

// The geometry of the picture on a canvas of width × height: the squares' side and each neuron's centre.
NetworkView.Layout = function (picture, width, height) {
  const v = NetworkView;
  const longest = Math.max(1, ...picture.Layers.map((layer) => layer.Neurons.length));
  const room = height - 2 * v.Margin - 2 * v.CaptionHeight;
  const byHeight = Math.floor(room / (longest * (1 + v.GapShare)));
  const columns = Math.max(1, picture.Layers.length);
  const byWidth = Math.floor((width - 2 * v.Margin) / columns / 2);
  const side = Math.min(v.LargestSide, Math.max(v.SmallestSide, Math.min(byHeight, byWidth)));
  const columnWidth = (width - 2 * v.Margin) / columns;
  const centre = (l, n) => {
    const count = picture.Layers[l].Neurons.length;
    return [v.Margin + Math.trunc((l + 0.5) * columnWidth), Math.trunc(height / 2) + Math.trunc((n - (count - 1) / 2) * side * (1 + v.GapShare))];
  };
  const box = (l, n) => {
    const [x, y] = centre(l, n);
    return [x - Math.trunc(side / 2), y - Math.trunc(side / 2), side, side];
  };
  return { Side: side, Centre: centre, Box: box };
};

NetworkView.Draw = function () {
  const panel = NetworkView.Panel();
  if (!panel) return;
  const canvas = panel.querySelector("#NetView");
  const context = canvas.getContext("2d");
  const width = canvas.width, height = canvas.height;
  context.fillStyle = "#ffffff";
  context.fillRect(0, 0, width, height);
  const picture = NetworkView.Picture;
  if (!picture || !picture.Layers.length) {
    context.fillStyle = "#000000";
    context.font = "11px sans-serif";
    context.textAlign = "center";
    context.fillText("Нет сети с тремя входами", width / 2, height / 2);
    context.textAlign = "start";
    return;
  }
  const layout = NetworkView.Layout(picture, width, height);
  NetworkView.DrawWeights(context, picture, layout);
  NetworkView.DrawNodes(context, picture, layout);
  NetworkView.DrawCaptions(context, picture, layout, height);
};

NetworkView.DrawWeights = function (context, picture, layout) {
  let largest = 0;
  for (const layer of picture.Layers)
    for (const [, , value] of layer.Weights) if (Number.isFinite(value)) largest = Math.max(largest, Math.abs(value));
  if (largest === 0) return;
  context.lineCap = "butt";
  for (let l = 1; l < picture.Layers.length; ++l)
    for (const [from, to, value] of picture.Layers[l].Weights) {
      // A weight of 0 carries nothing and is not drawn.
      if (value === 0 || !Number.isFinite(value)) continue;
      context.lineWidth = 1 + (NetworkView.WidestLine - 1) * Math.abs(value) / largest;
      context.strokeStyle = value > 0 ? NetworkView.Positive : NetworkView.Negative;
      const [x1, y1] = layout.Centre(l - 1, from), [x2, y2] = layout.Centre(l, to);
      context.beginPath();
      context.moveTo(x1, y1);
      context.lineTo(x2, y2);
      context.stroke();
    }
};

NetworkView.DrawNodes = function (context, picture, layout) {
  const range = NetworkView.OutputRange();
  context.font = "10px sans-serif";
  context.textAlign = "center";
  context.textBaseline = "middle";
  context.imageSmoothingEnabled = false;
  picture.Layers.forEach((layer, l) => {
    layer.Neurons.forEach((neuron, n) => {
      const [x, y, side] = layout.Box(l, n);
      if (picture.Ready && layer.Layer > 0 && picture.Size) {
        if (!picture.Images) picture.Images = picture.Maps.map((maps) => maps.map((map) => NetworkView.MapImage(map, picture.Size, range)));
        context.drawImage(picture.Images[l][n], x, y, side, side);
      } else {
        context.fillStyle = "#eeeeee";
        context.fillRect(x, y, side, side);
      }
      // The inputs are named where the square has room for the name.
      if (layer.Layer === 0 && side >= 16) {
        context.fillStyle = "#000000";
        context.fillText(NetworkView.Names[neuron], x + side / 2, y + side / 2);
      }
      const values = NetworkView.Activations;
      const active = values && l < values.length && n < values[l].length;
      const value = active ? values[l][n] : 0;
      const chosen = NetworkView.Chosen && NetworkView.Chosen.Layer === l && NetworkView.Chosen.Neuron === n;
      context.strokeStyle = chosen ? "#000000" : active ? (value >= 0 ? NetworkView.Positive : NetworkView.Negative) : "#404040";
      context.lineWidth = chosen || active ? 3 : 1;
      context.strokeRect(x + 0.5, y + 0.5, side - 1, side - 1);
      if (active) {
        // On white, so that the lines beneath leave the number readable.
        const text = value.toFixed(2);
        const textWidth = context.measureText(text).width + 2;
        context.fillStyle = "#ffffff";
        context.fillRect(x + side + 4, y + side / 2 - 6, textWidth, 12);
        context.fillStyle = "#000000";
        context.fillText(text, x + side + 4 + textWidth / 2, y + side / 2);
      }
    });
  });
  context.textBaseline = "alphabetic";
};

NetworkView.LayerCaption = function (layer, last) {
  if (layer.Layer === 0) return "Входы";
  return last ? "Выходы" : NetworkTexts.Arg("Слой %1", layer.Layer);
};

NetworkView.DrawCaptions = function (context, picture, layout, height) {
  context.fillStyle = "#000000";
  context.font = "11px sans-serif";
  context.textAlign = "center";
  const count = picture.Layers.length;
  picture.Layers.forEach((layer, l) => {
    const [x] = layout.Centre(l, 0);
    const [, top] = layout.Box(l, 0);
    context.fillText(NetworkView.LayerCaption(layer, l + 1 === count), x, top - 6);
    const leftOut = layer.NeuronCount - layer.Neurons.length;
    if (leftOut > 0) {
      const [, bottom, side] = layout.Box(l, layer.Neurons.length - 1);
      context.fillText(NetworkTexts.Arg("не показано: %1", leftOut), x, bottom + side + 14);
    }
  });
  if (picture.LayersLeftOut > 0 && count >= 2) {
    // Below the columns, where no neuron is drawn.
    const x = (layout.Centre(count - 2, 0)[0] + layout.Centre(count - 1, 0)[0]) / 2;
    context.fillText(NetworkTexts.Arg("… слоёв не показано: %1", picture.LayersLeftOut), x, height - NetworkView.Margin - 4);
  }
  context.textAlign = "start";
};

// The drawn neuron under a point of the canvas, as [layer, neuron] places in the picture, or null.
NetworkView.NeuronAt = function (canvas, px, py) {
  const picture = NetworkView.Picture;
  if (!picture) return null;
  const layout = NetworkView.Layout(picture, canvas.width, canvas.height);
  for (let l = 0; l < picture.Layers.length; ++l)
    for (let n = 0; n < picture.Layers[l].Neurons.length; ++n) {
      const [x, y, side] = layout.Box(l, n);
      if (px >= x && px < x + side && py >= y && py < y + side) return [l, n];
    }
  return null;
};

NetworkView.NetViewClick = function (event) {
  const canvas = event.currentTarget;
  const bounds = canvas.getBoundingClientRect();
  const at = NetworkView.NeuronAt(canvas, (event.clientX - bounds.left) * canvas.width / bounds.width,
    (event.clientY - bounds.top) * canvas.height / bounds.height);
  if (at) NetworkView.ChooseNeuron(at[0], at[1]);
};

// The arrow keys walk the drawn neurons: up and down within a layer, left and right between layers.
NetworkView.NetViewKey = function (event) {
  const picture = NetworkView.Picture;
  if (!picture || !picture.Layers.length) return;
  const moves = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };
  if (!moves[event.key]) return;
  // The arrows walk the picture here; they do not jog the peg.
  event.preventDefault();
  event.stopPropagation();
  const now = NetworkView.Chosen || { Layer: 0, Neuron: 0 };
  const layer = Math.min(picture.Layers.length - 1, Math.max(0, now.Layer + moves[event.key][0]));
  const neuron = Math.min(picture.Layers[layer].Neurons.length - 1, Math.max(0, now.Neuron + moves[event.key][1]));
  NetworkView.ChooseNeuron(layer, NetworkView.Chosen ? neuron : 0);
};

// Shows the drawn neuron at these places large; false when there is none there.
NetworkView.ChooseNeuron = function (layer, neuron) {
  const picture = NetworkView.Picture;
  if (!picture || !picture.Layers[layer] || neuron < 0 || neuron >= picture.Layers[layer].Neurons.length) return false;
  NetworkView.Chosen = { Layer: layer, Neuron: neuron };
  NetworkView.Draw();
  NetworkView.ShowChosen(NetworkView.Generation, NetworkView.Plane());
  return true;
};

NetworkView.NeuronName = function (layer, neuron, last) {
  if (layer.Layer === 0) return NetworkTexts.Arg("вход %1", NetworkView.Names[neuron % 3]);
  if (last) return NetworkTexts.Arg("выход %1", neuron);
  return NetworkTexts.Arg("нейрон %1 слоя %2", neuron, layer.Layer);
};

// The chosen neuron's name, weights and large map (in slices), or the hint to click one.
NetworkView.ShowChosen = function (generation, plane) {
  const panel = NetworkView.Panel();
  const label = panel.querySelector("#ChosenLabel");
  const map = panel.querySelector("#ChosenMap");
  const text = panel.querySelector("#WeightsText");
  const picture = NetworkView.Picture;
  const chosen = NetworkView.Chosen;
  delete map.dataset.drawn;
  if (!chosen || !picture) {
    label.textContent = "Щёлкните по нейрону, чтобы увидеть его карту и веса";
    map.hidden = true;
    text.textContent = "";
    return Promise.resolve(false);
  }
  const count = picture.Layers.length;
  const layer = picture.Layers[chosen.Layer];
  const neuron = layer.Neurons[chosen.Neuron];
  label.textContent = NetworkView.NeuronName(layer, neuron, chosen.Layer + 1 === count);
  text.textContent = NetworkView.WeightLines(picture, chosen).join("\n");
  const size = layer.Layer > 0 ? GlemPage.Core.chooseMappedNeuron(layer.Layer, neuron) : 0;
  map.hidden = size === 0;
  if (!size) return Promise.resolve(false);
  const values = [[new Float32Array(size * size)]];
  return new Promise((resolve) => {
    let row = 0;
    const slice = () => {
      if (generation !== NetworkView.Generation || NetworkView.Chosen !== chosen) return resolve(false);
      row = NetworkView.MapSlice(true, plane, size, values, row);
      if (row >= 0 && row < size) return setTimeout(slice, 0);
      if (row < 0) { map.hidden = true; return resolve(false); }
      const context = map.getContext("2d");
      context.imageSmoothingEnabled = false;
      context.drawImage(NetworkView.MapImage(values[0][0], size, NetworkView.OutputRange()), 0, 0, map.width, map.height);
      map.dataset.drawn = String(generation);
      resolve(true);
    };
    slice();
  });
};

// The chosen neuron's weights to and from the drawn neurons, with the ones left out counted.
NetworkView.WeightLines = function (picture, chosen) {
  const count = picture.Layers.length;
  const layer = picture.Layers[chosen.Layer];
  const weight = (value) => value.toFixed(6);
  const lines = [];
  if (chosen.Layer > 0) {
    const before = picture.Layers[chosen.Layer - 1];
    lines.push("Входные веса:");
    for (const [from, to, value] of layer.Weights)
      if (to === chosen.Neuron) lines.push(NetworkTexts.Arg("  от %1: %2", NetworkView.NeuronName(before, before.Neurons[from], false), weight(value)));
    const leftOut = before.NeuronCount - before.Neurons.length;
    if (!layer.Weights.length) lines.push("  от слоёв, которые не показаны");
    else if (leftOut > 0) lines.push(NetworkTexts.Arg("  и от %1 не показанных нейронов", leftOut));
  }
  const after = picture.Layers[chosen.Layer + 1];
  if (after && after.Weights.length) {
    lines.push("Выходные веса:");
    for (const [from, to, value] of after.Weights)
      if (from === chosen.Neuron)
        lines.push(NetworkTexts.Arg("  к %1: %2", NetworkView.NeuronName(after, after.Neurons[to], chosen.Layer + 2 === count), weight(value)));
    const leftOut = after.NeuronCount - after.Neurons.length;
    if (leftOut > 0) lines.push(NetworkTexts.Arg("  и к %1 не показанным нейронам", leftOut));
  }
  return lines;
};

// The outputs the network holds after the latest recognition, drawn at the next frame.
NetworkView.ShowActivations = function () {
  const picture = NetworkView.Picture;
  // While a new picture is computed, the core's drawn neurons are already its own.
  if (!NetworkView.Panel() || !picture || !picture.Layers.length || NetworkView.Next) return;
  const values = Panels.Array(GlemPage.Core.shownActivations());
  let at = 0;
  NetworkView.Activations = picture.Layers.map((layer) => values.slice(at, (at += layer.Neurons.length)));
  if (!NetworkView.Pending) NetworkView.Pending = requestAnimationFrame(() => { NetworkView.Pending = 0; NetworkView.Draw(); });
};

NetworkView.HideActivations = function () {
  if (!NetworkView.Activations) return;
  NetworkView.Activations = null;
  NetworkView.Draw();
};

{
  Panels.Register(NetworkView.Id, "ViewNetworkItem", NetworkView.Open);
  // What changes the network, its outputs or the plane: the picture is drawn anew.
  for (const name of ["newNet", "newNetLayers", "learnPass", "openFile", "restoreObject", "setSpreads", "setTrainingParams"])
    Panels.After(name, () => NetworkView.Refresh());
  const recognized = Readings.Recognized;
  Readings.Recognized = function (contactClass) {
    recognized(contactClass);
    NetworkView.ShowActivations();
  };
  const stopJog = MainForm.StopJog;
  MainForm.StopJog = function () {
    stopJog();
    NetworkView.HideActivations();
  };
}
