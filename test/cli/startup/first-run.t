# Without a configuration file orv asks first; the end of input answers no and nothing is made.
$ orv version
A configuration file could not be found in {{/.*}}

Would you like a sample {{/.*}}/orvrc created, so Orvane can proceed? (yes/no) 
! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
! Cannot proceed without rc file.
[exit 2]
$ ls -A
home
# Answering yes creates the file and the data folder with its hooks folder.
$ orv version
< y
A configuration file could not be found in {{/.*}}

Would you like a sample {{/.*}}/orvrc created, so Orvane can proceed? (yes/no) 
orv 2.5.0 built for linux

Documentation for Orvane can be found using 'man orv', 'man orvrc', 'man
orv-color', 'man orv-sync'

! ORVRC override: {{/.*}}/orvrc
! ORVDATA override: {{/.*}}/data
$ test -d data/hooks && stat -c %a orvrc
600
# The file holds the opening block, the data folder and the commented colour themes.
$ cat orvrc
\# [Created by orv 2.5.0 6/15/2026 12:00:00]
\# Orvane program configuration file.
\# For more documentation, see https://orvane.example.org or try 'man orv', 'man orv-color',
\# 'man orv-sync' or 'man orvrc'

\# Here is an example of entries that use the default, override and blank values
\#   variable=foo   -- By specifying a value, this overrides the default
\#   variable=      -- By specifying no value, this means no default
\#   #variable=foo  -- By commenting out the line, or deleting it, this uses the default

\# Use the command 'orv show' to see all defaults and overrides

\# Files
data.location={{/.*}}/data

\# Color theme (uncomment one to use)
\#include /usr/local/share/doc/orv/rc/light-16.theme
\#include /usr/local/share/doc/orv/rc/light-256.theme
\#include /usr/local/share/doc/orv/rc/dark-16.theme
\#include /usr/local/share/doc/orv/rc/dark-256.theme
\#include /usr/local/share/doc/orv/rc/dark-red-256.theme
\#include /usr/local/share/doc/orv/rc/dark-green-256.theme
\#include /usr/local/share/doc/orv/rc/dark-blue-256.theme
\#include /usr/local/share/doc/orv/rc/dark-violets-256.theme
\#include /usr/local/share/doc/orv/rc/dark-yellow-green.theme
\#include /usr/local/share/doc/orv/rc/dark-gray-256.theme
\#include /usr/local/share/doc/orv/rc/dark-gray-blue-256.theme
\#include /usr/local/share/doc/orv/rc/solarized-dark-256.theme
\#include /usr/local/share/doc/orv/rc/solarized-light-256.theme
\#include /usr/local/share/doc/orv/rc/no-color.theme

