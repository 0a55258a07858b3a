// Serves a folder of static files on 127.0.0.1 only and prints its address: node web/serve.js FOLDER [PORT].
// Port 0 takes any free one. Only GET and HEAD of files inside the folder are answered.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const root = path.resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8026);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm", ".png": "image/png",
};

const server = http.createServer((request, response) => {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405).end();
    return;
  }
  let name = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  if (name.endsWith("/")) name += "index.html";
  const file = path.join(root, path.normalize(name));
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end();
    return;
  }
  fs.readFile(file, (error, bytes) => {
    if (error) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache" });
    response.end(request.method === "HEAD" ? undefined : bytes);
  });
});
server.listen(port, "127.0.0.1", () => {
  console.log(`glem: http://127.0.0.1:${server.address().port}/`);
});
