// Working arrays reused from one icon to the next: allocating a dozen typed
// arrays per icon costs more than drawing it.

export class Scratch {
  private readonly pool = new Map<string, Int32Array>();

  /** `length` 32-bit integers under a name; zeroed when asked, else holding whatever the last icon left. */
  ints(name: string, length: number, zero = false): Int32Array {
    let array = this.pool.get(name);
    if (!array || array.length < length) {
      array = new Int32Array(Math.max(64, length * 2));
      this.pool.set(name, array);
    } else if (zero) {
      array.fill(0, 0, length);
    }
    return array.subarray(0, length);
  }
}
