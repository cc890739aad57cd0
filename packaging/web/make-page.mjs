// Fills in Grainbox's page: the hash of its style, which the Content-Security-Policy allows
// and no other, and the icon, as a data: URL so that the tab's icon costs no request.
//
//   node make-page.mjs TEMPLATE.html ICON.svg OUTPUT.html
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';

const [template, icon, output] = process.argv.slice(2);
if (!output) {
    console.error('usage: node make-page.mjs TEMPLATE.html ICON.svg OUTPUT.html');
    process.exit(2);
}
const page = readFileSync(template, 'utf8');
const style = page.match(/<style>([^]*?)<\/style>/)[1];
const hash = 'sha256-' + createHash('sha256').update(style, 'utf8').digest('base64');
const svg = readFileSync(icon, 'utf8').replace(/<\?xml[^>]*\?>\s*/, '').replace(/<!--[^]*?-->\s*/g, '');
const iconUrl = 'data:image/svg+xml,' + encodeURIComponent(svg.trim());
writeFileSync(output, page.replace('{{style-hash}}', hash).replace('{{icon}}', iconUrl));
