// A stand-in game client: reports what the launcher gave it (secrets as their SHA-256
// only, so a test can tell whether the launcher put them into the log), asks the
// launcher's bridge for a token three ways, and exits with the code the test chose;
// while "test-hold" exists it stays up.

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.security.MessageDigest;
import java.time.Duration;
import java.util.HexFormat;
import java.util.regex.Pattern;

public class TestClient {
  private static final String[] VARIABLES = {
    "VX_SESSION_ID", "VX_CHARACTER_ID", "VX_DISPLAY_NAME", "VX_ACCESS_TOKEN", "VX_REFRESH_TOKEN",
    "VEXMOOR_LAUNCHER_BRIDGE", "VEXMOOR_LAUNCHER_SECRET", "JAVA_TOOL_OPTIONS"
  };
  private static final String[] SECRET_PROPERTIES = {
    "vexmoor.launchtoken", "javax.net.ssl.trustStorePassword"
  };
  private static final Pattern TOKEN = Pattern.compile("\"token\":\"([^\"]*)\"");

  public static void main(String[] args) throws Exception {
    for (String arg : java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments())
      System.out.println("jvm-arg " + hidden(arg));
    for (String arg : args) System.out.println("arg " + arg);
    for (String name : SECRET_PROPERTIES) {
      String value = System.getProperty(name);
      System.out.println("property " + name + (value == null ? " unset" : " sha256 " + sha256(value)));
    }
    System.out.println("property javax.net.ssl.trustStore=" + System.getProperty("javax.net.ssl.trustStore"));
    System.out.println("property vexmoor.memory=" + System.getProperty("vexmoor.memory"));
    System.out.println("cwd " + Path.of("").toAbsolutePath());
    for (String name : VARIABLES) {
      String value = System.getenv(name);
      if (value != null && name.equals("VX_SESSION_ID")) value = "sha256 " + sha256(value);
      System.out.println(value == null ? "env " + name + " unset" : "env " + name + "=" + value);
    }

    String bridge = System.getenv("VEXMOOR_LAUNCHER_BRIDGE");
    String secret = System.getenv("VEXMOOR_LAUNCHER_SECRET");
    if (bridge != null && secret != null) {
      HttpClient http = HttpClient.newBuilder()
          .version(HttpClient.Version.HTTP_1_1)
          .connectTimeout(Duration.ofSeconds(5))
          .build();
      ask(http, bridge, "right", secret);
      ask(http, bridge, "wrong", secret.substring(0, secret.length() - 1) + (secret.endsWith("0") ? "1" : "0"));
      ask(http, bridge, "none", null);
    }

    System.out.flush();
    System.err.println("stderr works");
    Path hold = Path.of("test-hold");
    if (Files.exists(hold)) {
      System.out.println("holding");
      System.out.flush();
      long end = System.nanoTime() + Duration.ofSeconds(60).toNanos();
      while (Files.exists(hold) && System.nanoTime() < end) Thread.sleep(20);
    }
    int code = 0;
    Path chosen = Path.of("test-exit-code");
    if (Files.exists(chosen)) code = Integer.parseInt(Files.readString(chosen).trim());
    System.exit(code);
  }

  // The virtual machine lists what the argument file held among its own arguments.
  static String hidden(String arg) {
    for (String name : SECRET_PROPERTIES)
      if (arg.startsWith("-D" + name + "=")) return "-D" + name + "=(hidden)";
    return arg;
  }

  static String sha256(String text) throws Exception {
    byte[] digest = MessageDigest.getInstance("SHA-256").digest(text.getBytes(StandardCharsets.UTF_8));
    return HexFormat.of().formatHex(digest);
  }

  private static void ask(HttpClient http, String bridge, String label, String secret) throws Exception {
    HttpRequest.Builder request = HttpRequest.newBuilder(URI.create(bridge + "/session-token"))
        .timeout(Duration.ofSeconds(10))
        .POST(HttpRequest.BodyPublishers.noBody());
    if (secret != null) request.header("X-Vexmoor-Bridge", secret);
    HttpResponse<String> answer = http.send(request.build(), HttpResponse.BodyHandlers.ofString());
    String body = TOKEN.matcher(answer.body()).replaceAll(m -> {
      try {
        return "\"token\":\"sha256 " + sha256(m.group(1)) + "\"";
      } catch (Exception e) {
        throw new IllegalStateException(e);
      }
    });
    System.out.println("bridge " + label + " " + answer.statusCode() + " " + body);
  }
}
