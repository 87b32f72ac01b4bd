import type { MockFlag } from "../contract";
import { optional } from "./apiError";
import { kMockStatus, kMockWallet } from "./mockData";
import { request, type HttpFn } from "./transport";
import { worldFromAnswer, type WorldStatus } from "./worldStatus";

const pause = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

export interface ApiClient {
  readonly mock: MockFlag;
  req(method: string, path: string, body?: unknown): Promise<Record<string, unknown>>;
  /** World status; fails with "The server is not answering." on a bad answer. */
  status(): Promise<WorldStatus>;
  /** The server's navigation and texts; optional (null when absent). */
  ui(): Promise<Record<string, unknown> | null>;
  /** Token balance; optional. */
  wallet(): Promise<{ tokens: number | null; paidTokens: number | null } | null>;
}

export function createApiClient(http: HttpFn, mock: MockFlag): ApiClient {
  const req = (method: string, path: string, body?: unknown) => request(http, method, path, body);
  // Public content comes from the real server unless fully mocked; anything
  // tied to an account is canned under either mock flag.
  const publicCanned = mock === true;
  const accountCanned = mock !== false;
  const numberOrNull = (v: unknown) => (typeof v === "number" ? v : null);

  return {
    mock,
    req,
    async status() {
      if (publicCanned) return worldFromAnswer({ ...kMockStatus });
      return worldFromAnswer(await req("GET", "/launcher/status"));
    },
    async ui() {
      if (publicCanned) return null;
      return optional(() => req("GET", "/launcher/v2/ui"), null);
    },
    async wallet() {
      if (accountCanned) {
        await pause(200);
        return { tokens: kMockWallet.tokens, paidTokens: kMockWallet.paid_tokens };
      }
      const answer = await optional(() => req("GET", "/auth/v2/wallet"), null);
      return answer && { tokens: numberOrNull(answer["tokens"]), paidTokens: numberOrNull(answer["paid_tokens"]) };
    },
  };
}
