// Reads an SGF file with @sabaki/sgf and prints what a reader sees: the
// root properties and the main line's moves, as one JSON object.
// Usage: node sabaki_moves.js FILE   (NODE_PATH names the folder holding @sabaki/sgf)
'use strict';
const sgf = require('@sabaki/sgf');

const roots = sgf.parseFile(process.argv[2]);
if (roots.length !== 1) {
  console.error(`expected one game, found ${roots.length}`);
  process.exit(1);
}
const root = roots[0];
const moves = [];
for (let node = root; node; node = node.children[0]) {
  for (const colour of ['B', 'W']) {
    if (node.data[colour]) moves.push([colour, node.data[colour][0]]);
  }
}
const props = {};
for (const [key, values] of Object.entries(root.data)) props[key] = values;
process.stdout.write(JSON.stringify({props, moves}) + '\n');
