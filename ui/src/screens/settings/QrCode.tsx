import { useMemo } from "preact/hooks";
import { encodeQr, kQuietZone, qrPath } from "./qr";

export function QrCode({ text }: { text: string }) {
  const { path, span } = useMemo(() => {
    const m = encodeQr(text);
    return { path: qrPath(m), span: m.size + 2 * kQuietZone };
  }, [text]);
  return (
    <svg
      class="qr"
      role="img"
      aria-label="QR code for your authenticator app"
      width={184}
      height={184}
      viewBox={`0 0 ${span} ${span}`}
      shape-rendering="crispEdges"
    >
      <rect width={span} height={span} fill="#fff" />
      <path d={path} fill="#000" />
    </svg>
  );
}
