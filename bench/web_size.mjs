#!/usr/bin/env node
// The web build's first visit: every file of the page's folder (the offline
// worker fetches them all on the first visit), each as it lies and gzipped
// at level 9 as a host compresses it, the total, and whether it keeps
// within the goal.
//
//   node bench/web_size.mjs [folder] [goal in bytes]   (defaults: build-web/site, 3000000)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

const folder = process.argv[2] || 'build-web/site';
const goal = Number(process.argv[3] || 3000000);

const files = [];
(function walk(dir, prefix) {
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) walk(path, prefix + name + '/');
    else files.push({ name: prefix + name, path });
  }
})(folder, '');

let raw = 0, packed = 0;
console.log(`first visit of ${folder}`);
console.log(`${'file'.padEnd(24)} ${'bytes'.padStart(10)} ${'gzip'.padStart(10)}`);
for (const f of files) {
  const bytes = readFileSync(f.path);
  const gz = gzipSync(bytes, { level: 9 }).length;
  raw += bytes.length;
  packed += gz;
  console.log(`${f.name.padEnd(24)} ${String(bytes.length).padStart(10)} ${String(gz).padStart(10)}`);
}
console.log(`${'total'.padEnd(24)} ${String(raw).padStart(10)} ${String(packed).padStart(10)}`);
const within = packed <= goal;
console.log(`gzip total ${(packed / 1e6).toFixed(2)} MB: ${within ? 'within' : 'OVER'} the goal of ${(goal / 1e6).toFixed(2)} MB`);
process.exitCode = within ? 0 : 1;
