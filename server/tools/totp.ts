// npm run totp -- SECRET: prints the current six-digit code for a base32 secret, for
// trying two-factor sign-in without a phone.
import { base32Decode, totp } from '../src/totp.js';

const secret = process.argv[2];
if (!secret) {
  process.stderr.write('usage: npm --prefix server run totp -- BASE32-SECRET\n');
  process.exit(2);
}
const now = Date.now() / 1000;
process.stdout.write(`${totp(base32Decode(secret), now)} (valid for ${30 - Math.floor(now % 30)} more seconds)\n`);
