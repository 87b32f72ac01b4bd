// Small pictures drawn in code: the sample item renders the server offers as defaults.
import { crc32, deflateSync } from 'node:zlib';
import { zipSync } from 'fflate';

export type Rgba = [number, number, number, number];

export function encodePng(width: number, height: number, pixel: (x: number, y: number) => Rgba): Buffer {
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 4 + 1);
    raw[row] = 0; // no filter
    for (let x = 0; x < width; x++) raw.set(pixel(x, y), row + 1 + x * 4);
  }
  const chunk = (type: string, data: Buffer) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])) >>> 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr.set([8, 6, 0, 0, 0], 8); // 8-bit RGBA
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr), chunk('IDAT', deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

// A dagger lying diagonally, its blade catching a glint that runs from hilt to tip.
function daggerFrame(frame: number, frames: number, blade: Rgba, glint: Rgba) {
  return (x: number, y: number): Rgba => {
    const t = (x + (31 - y)) / 2; // position along the diagonal
    const d = Math.abs(x - (31 - y)); // distance from it
    const along = (frame / frames) * 40 - 4;
    if (t >= 12 && t <= 29 && d <= 1) return Math.abs(t - along) < 2 ? glint : blade;
    if (t >= 10 && t < 12 && d <= 4) return [0x8a, 0x6a, 0x2a, 255]; // guard
    if (t >= 4 && t < 10 && d <= 1) return [0x5a, 0x3a, 0x1e, 255]; // grip
    if (t >= 2 && t < 4 && d <= 2) return [0xc8, 0xb8, 0x9a, 255]; // pommel
    return [0, 0, 0, 0];
  };
}

export interface SampleRender {
  objId: string;
  kind: string;
  zip: Buffer;
  time: number;
}

export function sampleRenders(time: number): SampleRender[] {
  const items: [string, string, Rgba, Rgba][] = [
    ['4151', 'Frostbrand dagger', [0x9f, 0xd8, 0xff, 255], [0xff, 0xff, 0xff, 255]],
    ['4153', '<col=ff981f>Emberforged</col> dagger', [0xff, 0x98, 0x1f, 255], [0xff, 0xff, 0x00, 255]],
  ];
  const frames = 8;
  return items.map(([objId, name, blade, glint]) => {
    const members: Record<string, Uint8Array> = {
      'info.json': Buffer.from(JSON.stringify({ name, time, frames, delays: Array(frames).fill(90) })),
    };
    for (let f = 0; f < frames; f++) members[`${String(f).padStart(2, '0')}.png`] = encodePng(32, 32, daggerFrame(f, frames, blade, glint));
    return { objId, kind: 'icon', zip: Buffer.from(zipSync(members)), time };
  });
}
