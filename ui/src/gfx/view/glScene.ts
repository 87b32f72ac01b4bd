// What the viewer keeps in WebGL: the program, the mesh's vertex buffer and
// the texture atlas, and the two drawing passes of a frame.
import { kCornerLayout, type Mesh } from "../model/mesh";
import { kTexelSide } from "../icon/texels";
import type { Mat4 } from "./camera";
import type { ViewerLight } from "./lighting";
import { kFragmentShader, kMaxTextureSlots, kVertexShader } from "./shaders";

export const kAtlasColumns = 4;

export interface FrameUniforms {
  matrix: Mat4;
  light: ViewerLight;
  brightness: number;
  twoSided: boolean;
  /** u, v offset per texture number (animation). */
  offsets: Float32Array;
  opaque: Float32Array;
}

function compile(gl: WebGLRenderingContext, type: number, source: string): WebGLShader {
  const shader = gl.createShader(type);
  if (!shader) throw new Error("the graphics context cannot make shaders");
  gl.shaderSource(shader, source);
  gl.compileShader(shader);
  if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS) && !gl.isContextLost()) {
    const log = gl.getShaderInfoLog(shader);
    gl.deleteShader(shader);
    throw new Error(`shader error: ${log}`);
  }
  return shader;
}

/** The atlas: 128 px cells, 4 to a row, texture n in cell (n mod 4, n div 4). */
export function atlasPixels(texels: ReadonlyArray<Uint8Array>): { width: number; height: number; data: Uint8Array } {
  const rows = Math.max(1, Math.ceil(texels.length / kAtlasColumns));
  const width = kAtlasColumns * kTexelSide;
  const height = rows * kTexelSide;
  const data = new Uint8Array(width * height * 4);
  texels.forEach((cell, n) => {
    const x0 = (n % kAtlasColumns) * kTexelSide;
    const y0 = Math.floor(n / kAtlasColumns) * kTexelSide;
    for (let y = 0; y < kTexelSide; y++) {
      data.set(cell.subarray(y * kTexelSide * 4, (y + 1) * kTexelSide * 4), ((y0 + y) * width + x0) * 4);
    }
  });
  return { width, height, data };
}

export class GlScene {
  private readonly gl: WebGLRenderingContext;
  private readonly program: WebGLProgram;
  private readonly buffer: WebGLBuffer | null;
  private readonly atlas: WebGLTexture | null;
  private readonly uniforms = new Map<string, WebGLUniformLocation | null>();
  private atlasSize: [number, number] = [1, 1];
  private mesh: Mesh | null = null;
  texturesReady = false;

  constructor(gl: WebGLRenderingContext) {
    this.gl = gl;
    const program = gl.createProgram();
    if (!program) throw new Error("the graphics context cannot make programs");
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, kVertexShader));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, kFragmentShader));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS) && !gl.isContextLost()) {
      throw new Error(`program error: ${gl.getProgramInfoLog(program)}`);
    }
    this.program = program;
    this.buffer = gl.createBuffer();
    this.atlas = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, this.atlas);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 1, 1, 0, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
  }

  private uniform(name: string): WebGLUniformLocation | null {
    if (!this.uniforms.has(name)) this.uniforms.set(name, this.gl.getUniformLocation(this.program, name));
    return this.uniforms.get(name) ?? null;
  }

  setMesh(mesh: Mesh | null): void {
    const gl = this.gl;
    this.mesh = mesh;
    this.texturesReady = false;
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, mesh ? mesh.data : new Float32Array(0), gl.STATIC_DRAW);
  }

  /** Puts the textures' texels into the atlas; faces draw their textures from now on. */
  setTextures(texels: ReadonlyArray<Uint8Array>): void {
    const gl = this.gl;
    const atlas = atlasPixels(texels);
    gl.bindTexture(gl.TEXTURE_2D, this.atlas);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, atlas.width, atlas.height, 0, gl.RGBA, gl.UNSIGNED_BYTE, atlas.data);
    this.atlasSize = [atlas.width, atlas.height];
    this.texturesReady = true;
  }

  private bindAttributes(): void {
    const gl = this.gl;
    const L = kCornerLayout;
    const attributes: Array<[string, number, number]> = [
      ["aPosition", 3, L.position],
      ["aNormal", 3, L.normal],
      ["aColour", 4, L.colour],
      ["aExtra", 3, L.extra],
      ["aUv", 2, L.uv],
    ];
    gl.bindBuffer(gl.ARRAY_BUFFER, this.buffer);
    for (const [name, size, offset] of attributes) {
      const at = gl.getAttribLocation(this.program, name);
      if (at < 0) continue;
      gl.enableVertexAttribArray(at);
      gl.vertexAttribPointer(at, size, gl.FLOAT, false, L.stride * 4, offset * 4);
    }
  }

  /** Clears to transparent and draws: opaque faces with depth writes, then the others blended. */
  draw(width: number, height: number, u: FrameUniforms): void {
    const gl = this.gl;
    gl.viewport(0, 0, width, height);
    gl.clearColor(0, 0, 0, 0);
    gl.depthMask(true);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    const mesh = this.mesh;
    if (!mesh || mesh.cornerCount === 0) return;

    gl.useProgram(this.program);
    this.bindAttributes();
    gl.uniformMatrix4fv(this.uniform("uMatrix"), false, u.matrix);
    gl.uniform3fv(this.uniform("uLight"), u.light.direction);
    gl.uniform1f(this.uniform("uAmbient"), u.light.ambient);
    gl.uniform1f(this.uniform("uSmoothFactor"), u.light.smoothFactor);
    gl.uniform1f(this.uniform("uFlatFactor"), u.light.flatFactor);
    gl.uniform1f(this.uniform("uTexturesReady"), this.texturesReady ? 1 : 0);
    gl.uniform2fv(this.uniform("uTextureOffset"), u.offsets.subarray(0, 2 * kMaxTextureSlots));
    gl.uniform1fv(this.uniform("uTextureOpaque"), u.opaque.subarray(0, kMaxTextureSlots));
    gl.uniform1f(this.uniform("uBrightness"), u.brightness);
    gl.uniform2f(this.uniform("uAtlasSize"), this.atlasSize[0], this.atlasSize[1]);
    gl.activeTexture(gl.TEXTURE0);
    gl.bindTexture(gl.TEXTURE_2D, this.atlas);
    gl.uniform1i(this.uniform("uAtlas"), 0);

    gl.enable(gl.DEPTH_TEST);
    gl.depthFunc(gl.LEQUAL);
    gl.frontFace(gl.CCW);
    if (u.twoSided) gl.disable(gl.CULL_FACE);
    else {
      gl.enable(gl.CULL_FACE);
      gl.cullFace(gl.BACK);
    }
    gl.disable(gl.BLEND);
    gl.drawArrays(gl.TRIANGLES, 0, mesh.opaqueCorners);
    if (mesh.cornerCount > mesh.opaqueCorners) {
      gl.enable(gl.BLEND);
      gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
      gl.depthMask(false);
      gl.drawArrays(gl.TRIANGLES, mesh.opaqueCorners, mesh.cornerCount - mesh.opaqueCorners);
      gl.depthMask(true);
    }
  }

  release(): void {
    const gl = this.gl;
    gl.deleteBuffer(this.buffer);
    gl.deleteTexture(this.atlas);
    gl.deleteProgram(this.program);
  }
}
