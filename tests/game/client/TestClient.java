// A stand-in game client: reports what the launcher gave it, asks the launcher's
// bridge for a token three ways, and exits with the code the test chose.

import java.net.URI;
import java.net.http.HttpClient;
import java.net.http.HttpRequest;
import java.net.http.HttpResponse;
import java.nio.file.Files;
import java.nio.file.Path;
import java.time.Duration;

public class TestClient {
  private static final String[] VARIABLES = {
    "VX_SESSION_ID", "VX_CHARACTER_ID", "VX_DISPLAY_NAME", "VX_ACCESS_TOKEN", "VX_REFRESH_TOKEN",
    "VEXMOOR_LAUNCHER_BRIDGE", "VEXMOOR_LAUNCHER_SECRET", "JAVA_TOOL_OPTIONS"
  };

  public static void main(String[] args) throws Exception {
    for (String arg : java.lang.management.ManagementFactory.getRuntimeMXBean().getInputArguments())
      System.out.println("jvm-arg " + arg);
    for (String arg : args) System.out.println("arg " + arg);
    System.out.println("property vexmoor.launchtoken=" + System.getProperty("vexmoor.launchtoken"));
    System.out.println("property vexmoor.memory=" + System.getProperty("vexmoor.memory"));
    System.out.println("cwd " + Path.of("").toAbsolutePath());
    for (String name : VARIABLES) {
      String value = System.getenv(name);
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
    int code = 0;
    Path chosen = Path.of("test-exit-code");
    if (Files.exists(chosen)) code = Integer.parseInt(Files.readString(chosen).trim());
    Path wait = Path.of("test-wait-ms");
    if (Files.exists(wait)) Thread.sleep(Long.parseLong(Files.readString(wait).trim()));
    System.exit(code);
  }

  private static void ask(HttpClient http, String bridge, String label, String secret) throws Exception {
    HttpRequest.Builder request = HttpRequest.newBuilder(URI.create(bridge + "/session-token"))
        .timeout(Duration.ofSeconds(10))
        .POST(HttpRequest.BodyPublishers.noBody());
    if (secret != null) request.header("X-Vexmoor-Bridge", secret);
    HttpResponse<String> answer = http.send(request.build(), HttpResponse.BodyHandlers.ofString());
    System.out.println("bridge " + label + " " + answer.statusCode() + " " + answer.body());
  }
}
