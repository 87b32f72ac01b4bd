// Whether this page can draw in 3D. Views ask before loading the 3D code and
// keep their placeholder when the answer is no.

/** Tries a WebGL context on a scratch canvas and gives it back at once. */
export function hasWebGl(doc: Document = document): boolean {
  try {
    const gl = doc.createElement("canvas").getContext("webgl");
    if (!gl) return false;
    gl.getExtension("WEBGL_lose_context")?.loseContext();
    return true;
  } catch {
    return false;
  }
}

/** The 3D viewer's code, loaded only when a view needs it. */
export const loadViewer = () => import("./view/viewer");
