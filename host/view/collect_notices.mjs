// Writes to standard output the notices of the packages a list names (lines of
// NAME VERSION INTEGRITY, # for comments), as they are unpacked under
// FOLDER/node_modules:
//   node collect_notices.mjs FOLDER LIST
// Each package's licence files go in whole, and so do the copyright notices
// of code its sources took from elsewhere (block comments naming a
// copyright or licence). A package that ships no licence file gets the text
// of the licence its package.json names, for the holders it names as author,
// when that licence's text is below; any other stops the run, so that no
// notice goes missing unseen.
import fs from 'node:fs';
import path from 'node:path';

const [folder, list] = process.argv.slice(2);
if (!folder || !list) {
  console.error('usage: node collect_notices.mjs FOLDER LIST');
  process.exit(2);
}
const modules = path.join(folder, 'node_modules');

const licenceTexts = {
  'BSD-2-Clause': (holders) => `Copyright (c) ${holders}
All rights reserved.

Redistribution and use in source and binary forms, with or without
modification, are permitted provided that the following conditions are met:

1. Redistributions of source code must retain the above copyright notice, this
   list of conditions and the following disclaimer.

2. Redistributions in binary form must reproduce the above copyright notice,
   this list of conditions and the following disclaimer in the documentation
   and/or other materials provided with the distribution.

THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS "AS IS"
AND ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE ARE
DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT HOLDER OR CONTRIBUTORS BE LIABLE
FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS OR
SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) HOWEVER
CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY,
OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE
OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF SUCH DAMAGE.
`,
};

const licenceFile = /^(licen[cs]e|copying|notice)(\.(md|txt))?$/i;
const sourceFile = /\.(js|mjs|cjs|ts)$/;
const notice = /copyright|licensed under|mit licen[cs]e/i;

function sourceFiles(dir, found) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    if (entry.name === 'node_modules') continue;
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) sourceFiles(full, found);
    else if (sourceFile.test(entry.name) && !entry.name.endsWith('.d.ts')) found.push(full);
  }
  return found;
}

// The block comments of a package's sources that carry a notice of their own.
function embeddedNotices(dir) {
  const seen = new Set();
  for (const file of sourceFiles(dir, [])) {
    const text = fs.readFileSync(file, 'utf8');
    for (const match of text.matchAll(/\/\*([\s\S]*?)\*\//g)) {
      const body = match[1]
        .split('\n')
        .map((line) => line.replace(/^\s*\*? ?/, '').trimEnd())
        .join('\n')
        .trim();
      if (notice.test(body) && !body.startsWith('!')) seen.add(body);
    }
  }
  return [...seen];
}

// Each listed package once, in the list's order, at the version it names.
const order = [];
for (const line of fs.readFileSync(list, 'utf8').split('\n')) {
  const [name, version] = line.trim().split(/\s+/);
  if (!name || name.startsWith('#')) continue;
  const dir = path.join(modules, name);
  if (!fs.existsSync(path.join(dir, 'package.json'))) {
    console.error(`collect_notices: ${name} is not unpacked in ${modules}`);
    process.exit(1);
  }
  const meta = JSON.parse(fs.readFileSync(path.join(dir, 'package.json'), 'utf8'));
  if (meta.name !== name || meta.version !== version) {
    console.error(`collect_notices: ${modules}/${name} holds ${meta.name}@${meta.version}`);
    process.exit(1);
  }
  order.push({ key: `${name}@${version}`, dir, meta });
}

const out = [];
for (const { key, dir, meta } of order) {
  const licence = typeof meta.license === 'string' ? meta.license : JSON.stringify(meta.license);
  out.push('='.repeat(78), `${key} (${licence})`, '='.repeat(78), '');
  const files = fs.readdirSync(dir).filter((name) => licenceFile.test(name)).sort();
  for (const name of files) out.push(fs.readFileSync(path.join(dir, name), 'utf8').trimEnd(), '');
  if (files.length === 0) {
    const licenceText = licenceTexts[meta.license];
    const author = typeof meta.author === 'string' ? meta.author : meta.author?.name;
    if (!licenceText || !author) {
      console.error(`collect_notices: ${key} ships no licence file and names no licence text here`);
      process.exit(1);
    }
    out.push(`(${meta.name} ships no licence file: the text of its licence, ${meta.license},`,
      `for the holders its package names, "${author}".)`, '', licenceText(author).trimEnd(), '');
  }
  const embedded = embeddedNotices(dir).filter((text) => !files.some((name) =>
    fs.readFileSync(path.join(dir, name), 'utf8').includes(text)));
  for (const text of embedded) {
    out.push(`Code that ${meta.name} took from elsewhere, with its notice:`, '', text, '');
  }
}
process.stdout.write(out.join('\n'));
