// The viewer's GLSL (WebGL 1): the game's per-corner lighting and palette,
// textures from one atlas, face alpha with pre-multiplied colour, and
// priorities as a small pull of the depth towards the viewer.

export const kMaxTextureSlots = 16;

export const kVertexShader = `
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec4 aColour;   // hue 0..63, saturation 0..7, lightness 0..127, alpha 0..255
attribute vec3 aExtra;    // priority, flat, texture number or -1
attribute vec2 aUv;

uniform mat4 uMatrix;
uniform vec3 uLight;
uniform float uAmbient;
uniform float uSmoothFactor;
uniform float uFlatFactor;
uniform float uTexturesReady;
uniform vec2 uTextureOffset[${kMaxTextureSlots}];
uniform float uTextureOpaque[${kMaxTextureSlots}];

varying vec2 vHueSaturation;
varying float vFront;
varying float vBack;
varying float vAlpha;
varying vec2 vUv;
varying vec2 vCell;
varying float vTextured;
varying float vOpaque;

float lit(float lightness, float shade) {
  return clamp(floor(lightness * floor(shade) / 128.0), 2.0, 126.0);
}

void main() {
  gl_Position = uMatrix * vec4(aPosition, 1.0);
  gl_Position.z -= aExtra.x * 0.00002 * gl_Position.w;

  float len = length(aNormal);
  float d = len > 0.0 ? dot(aNormal / len, uLight) : 0.0;
  float factor = aExtra.y > 0.5 ? uFlatFactor : uSmoothFactor;
  float textured = (aExtra.z >= 0.0 && uTexturesReady > 0.5) ? 1.0 : 0.0;
  float lightness = textured > 0.5 ? 128.0 : aColour.z;
  vFront = lit(lightness, uAmbient + factor * d);
  vBack = lit(lightness, uAmbient - factor * d);
  vHueSaturation = vec2(aColour.x / 64.0 + 1.0 / 128.0, aColour.y / 8.0 + 1.0 / 16.0);
  vAlpha = aColour.w;
  vTextured = textured;
  vCell = vec2(0.0);
  vUv = aUv;
  vOpaque = 0.0;
  if (textured > 0.5) {
    int slot = int(aExtra.z + 0.5);
    for (int i = 0; i < ${kMaxTextureSlots}; i++) {
      if (i == slot) {
        vUv = aUv + uTextureOffset[i];
        vOpaque = uTextureOpaque[i];
      }
    }
    vCell = vec2(mod(aExtra.z, 4.0), floor(aExtra.z / 4.0));
  }
}
`;

export const kFragmentShader = `
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif

uniform sampler2D uAtlas;
uniform vec2 uAtlasSize;
uniform float uBrightness;

varying vec2 vHueSaturation;
varying float vFront;
varying float vBack;
varying float vAlpha;
varying vec2 vUv;
varying vec2 vCell;
varying float vTextured;
varying float vOpaque;

float channel(float p, float q, float t) {
  if (t < 0.0) t += 1.0;
  if (t > 1.0) t -= 1.0;
  if (6.0 * t < 1.0) return p + (q - p) * 6.0 * t;
  if (2.0 * t < 1.0) return q;
  if (3.0 * t < 2.0) return p + (q - p) * (2.0 / 3.0 - t) * 6.0;
  return p;
}

vec3 hsl(float h, float s, float l) {
  float q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
  float p = 2.0 * l - q;
  return vec3(channel(p, q, h + 1.0 / 3.0), channel(p, q, h), channel(p, q, h - 1.0 / 3.0));
}

void main() {
  float lit = floor(gl_FrontFacing ? vFront : vBack);
  vec3 rgb;
  if (vTextured > 0.5) {
    vec2 texel = floor(fract(vUv) * 128.0);
    vec4 t = texture2D(uAtlas, (vCell * 128.0 + texel + 0.5) / uAtlasSize);
    if (t.a < 0.5) {
      if (vOpaque < 0.5) discard;
      t = vec4(0.0, 0.0, 0.0, 1.0);
    }
    rgb = pow(t.rgb, vec3(uBrightness)) * lit / 128.0;
  } else {
    rgb = pow(hsl(vHueSaturation.x, vHueSaturation.y, lit / 128.0), vec3(uBrightness));
  }
  float a = 1.0 - vAlpha / 256.0;
  gl_FragColor = vec4(rgb * a, a);
}
`;
