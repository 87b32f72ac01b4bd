// Where the demo server's files are, and the constants that several modules share. It
// imports nothing of ours, so any module may import it without making a circle.
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

/** The server/ folder (this file runs from server/dist/src/). */
export const kServerRoot = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');

/** The source tree the server belongs to. */
export const kTreeRoot = resolve(kServerRoot, '..');

/** The port of the launcher's loopback Discord redirect. */
export const kDefaultRedirectPort = 47813;
