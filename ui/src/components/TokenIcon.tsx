export function tokenPicture(size: number): string {
  if (size <= 24) return "/assets/tokens/token-ice-24.png";
  if (size <= 32) return "/assets/tokens/token-ice-32.png";
  return "/assets/tokens/token-ice-64.png";
}

export function TokenIcon({ size }: { size: number }) {
  return <img class="pixel" src={tokenPicture(size)} width={size} height={size} alt="" />;
}
