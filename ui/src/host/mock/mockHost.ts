// Mock mode as a host of its own, chosen once at start: it wraps the real host,
// answers the API from canned data and simulates sign-in and play, while the
// real host keeps its other work (settings, client state, launcher update check).
import type { MockFlag, NativeHost, ProgressEvent } from "../../contract";
import { cannedApi } from "./cannedApi";
import { kMockDiscord, kMockSession, kSignedOutSession } from "./samples";

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

const kMockDownloadBytes = 48 * 1024 * 1024;

/** The host the page uses: the real one without a mock flag, else the mock over it. */
export function withMock(real: NativeHost, flag: MockFlag, search: string): NativeHost {
  if (flag === false) return real;
  const canned = cannedApi(flag);
  const listeners = new Set<(event: ProgressEvent) => void>();
  // "?signedout" starts signed out, to try the sign-in screen.
  let signedIn = !new URLSearchParams(search).has("signedout");

  return {
    ...real,

    http: (method, path, body) => canned(method, path, body) ?? real.http(method, path, body),

    async session() {
      return signedIn ? { ...kMockSession } : { ...kSignedOutSession };
    },

    async signIn() {
      await pause(600);
      signedIn = true;
      return { ...kMockDiscord };
    },

    async accountAuth(op, body) {
      const answer = await real.accountAuth(op, body);
      if (answer.account) signedIn = true;
      return answer;
    },

    async signOut() {
      signedIn = false;
      await real.signOut();
    },

    // A download of eleven steps 120 ms apart, then the game "starts".
    async play() {
      for (let step = 0; step <= 10; step++) {
        const event: ProgressEvent = {
          task: "client",
          phase: "download",
          file: "client",
          done: (kMockDownloadBytes * step) / 10,
          total: kMockDownloadBytes,
          message: "Downloading the client",
        };
        for (const listener of [...listeners]) listener(event);
        await pause(120);
      }
    },

    onProgress(callback) {
      listeners.add(callback);
      const stop = real.onProgress(callback);
      return () => {
        listeners.delete(callback);
        stop();
      };
    },
  };
}
