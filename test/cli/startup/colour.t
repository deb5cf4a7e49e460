# Colour is never written to a pipe unless _forcecolor asks for it; a bad colour is reported once.
$ orv rc.confirmation=off _version
2.5.0
$ orv version foo 2>&1 | cat -v
ORVRC override: {{/.*}}/orvrc
ORVDATA override: {{/.*}}/data
The 'version' command does not allow 'foo'.
$ orv rc._forcecolor=on version foo 2>&1 | cat -v
^[[38;5;3mORVRC override: {{/.*}}/orvrc^[[0m
^[[38;5;3mORVDATA override: {{/.*}}/data^[[0m
^[[38;5;3mConfiguration override rc._forcecolor:on^[[0m
^[[37;41mThe 'version' command does not allow 'foo'.^[[0m
$ orv rc._forcecolor=on rc.color.error=bogus rc.verbose=nothing _version 2>&1 | cat -v
2.5.0
The color 'bogus' is not recognized.
